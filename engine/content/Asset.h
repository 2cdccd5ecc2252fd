#pragma once
// Base of every asset loaded from content/ (templates, sprites, clips, materials, text...).
// Assets are shared by reference (std::shared_ptr) between the components that use them.
#include <memory>
#include <string>

namespace wisp {

class Asset {
public:
    virtual ~Asset() = default;
    // Type name as registered for content; "" for unregistered types.
    virtual const char* TypeName() const { return ""; }
    // Asset name: the file name without its type extension ("coin" for "Sounds/Effects/coin.wav").
    const std::string& name() const { return _name; }
    // Resource path without extension ("Sounds/Effects/coin").
    const std::string& path() const { return _path; }
    void SetIdentity(std::string name, std::string path) {
        _name = std::move(name);
        _path = std::move(path);
    }

private:
    std::string _name;
    std::string _path;
};

template <class T> using AssetRef = std::shared_ptr<T>;

} // namespace wisp
