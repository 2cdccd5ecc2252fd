#pragma once
// Shuffles and small copies of arrays.
#include "engine/core/Component.h"
#include "engine/core/Random.h"

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ks {

class KsArrayExtensions {
public:
    KsArrayExtensions() = delete;

    // Shuffles in place (Fisher-Yates) with a generator seeded from the engine's, so a run's
    // seed reproduces the order.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& that) {
        std::mt19937 generator(wisp::Random::DrawSeed());
        for (size_t n = that.size(); n >= 2; --n) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(generator);
            std::swap(that[n - 1], that[k]);
        }
        return that;
    }

    // A shuffled copy.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& that) {
        std::vector<T> copy = that;
        return std::move(RandomSelf(copy));
    }

    // A copy without the element at `index`; throws std::out_of_range for an index outside.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& that, int index) {
        if (index < 0 || size_t(index) >= that.size()) throw std::out_of_range("RemoveAt: index outside the array");
        std::vector<T> out;
        out.reserve(that.size() - 1);
        out.insert(out.end(), that.begin(), that.begin() + index);
        out.insert(out.end(), that.begin() + index + 1, that.end());
        return out;
    }

    // The enabled components, in order.
    template <class T>
    static std::vector<T*> RemoveDisable(const std::vector<T*>& that) {
        static_assert(std::is_base_of_v<wisp::Component, T>);
        std::vector<T*> out;
        for (T* c : that)
            if (c && c->enabled()) out.push_back(c);
        return out;
    }
};

} // namespace ks
