// Wavefront OBJ: positions, texture coordinates, normals and polygon faces (fanned into
// triangles). Materials, groups and smoothing are ignored.
#include "engine/render/Mesh.h"

#include <charconv>
#include <map>
#include <sstream>
#include <tuple>

namespace wisp {

namespace {

// Takes one number and leaves the rest of the line, so extra values after those needed are
// ignored.
bool ReadFloat(std::istringstream& in, float& out) { return bool(in >> out); }

// "7", "7/2", "7//3", "7/2/3"; indices are 1-based, negative ones count back from the end.
bool ParseCorner(const std::string& token, const int counts[3], int out[3]) {
    // -1 marks a part that is not given. "7//3" gives 6, -1, 2: the empty middle part is skipped
    // and keeps its mark.
    out[0] = out[1] = out[2] = -1;
    size_t start = 0;
    for (int part = 0; part < 3 && start <= token.size(); ++part) {
        size_t end = token.find('/', start);
        if (end == std::string::npos) end = token.size();
        if (end > start) {
            int value = 0;
            auto [ptr, ec] = std::from_chars(token.data() + start, token.data() + end, value);
            // The number must fill the whole part, so "7x" fails. 0 is refused because indices
            // count from 1.
            if (ec != std::errc() || ptr != token.data() + end || value == 0) return false;
            // With 8 positions, 8 becomes 7 and -1 becomes 8 - 1 = 7, both the last one; -9
            // becomes -1 and is refused below.
            int index = value > 0 ? value - 1 : counts[part] + value;
            if (index < 0 || index >= counts[part]) return false;
            out[part] = index;
        } else if (part == 0) {
            // Texture coordinate and normal may be left out, but the position may not.
            return false;
        }
        // After the last part this lies past the token's size, which ends the loop.
        start = end + 1;
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, std::string& error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    auto mesh = std::make_shared<Mesh>();
    // Maps a position, uv and normal triple to its mesh vertex. Corners that agree in all three
    // share a vertex; a cube with 8 positions and a normal per side ends up with 24.
    std::map<std::tuple<int, int, int>, uint32_t> corners;
    bool anyMissingNormal = false;

    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Returns nullptr so that a caller can set the error and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') continue;
        // Normals are mirrored along with positions, or they would no longer fit the surface.
        if (kind == "v" || kind == "vn") {
            Vec3 v;
            if (!ReadFloat(in, v.x) || !ReadFloat(in, v.y) || !ReadFloat(in, v.z)) return fail("expected x y z");
            v.x = -v.x; // right-handed file, left-handed engine
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            Vec2 t;
            if (!ReadFloat(in, t.x) || !ReadFloat(in, t.y)) return fail("expected u v");
            uvs.push_back(t);
        } else if (kind == "f") {
            // Counted anew for each face, because negative indices count back from the elements
            // read so far. A face can therefore not name a position that comes later in the text.
            const int counts[3] = {int(positions.size()), int(uvs.size()), int(normals.size())};
            std::vector<uint32_t> face;
            std::string token;
            while (in >> token) {
                int idx[3];
                if (!ParseCorner(token, counts, idx)) return fail("bad face corner \"" + token + "\"");
                auto key = std::make_tuple(idx[0], idx[1], idx[2]);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    // The next free index is taken before the push below. The three arrays grow
                    // together, which keeps them equal in length as Validate requires.
                    it = corners.emplace(key, uint32_t(mesh->vertices.size())).first;
                    mesh->vertices.push_back(positions[size_t(idx[0])]);
                    mesh->uv.push_back(idx[1] >= 0 ? uvs[size_t(idx[1])] : Vec2(0));
                    // The zero normal is a placeholder until the recalculation at the end.
                    mesh->normals.push_back(idx[2] >= 0 ? normals[size_t(idx[2])] : Vec3(0));
                    anyMissingNormal |= idx[2] < 0;
                }
                face.push_back(it->second);
            }
            // A face of n corners gives n - 2 triangles: corners 0, 1, 2, 3 become (0, 2, 1) and
            // (0, 3, 2).
            if (face.size() < 3) return fail("a face needs at least 3 corners");
            // Mirroring on x flips the winding; reverse it back (fan around the first corner).
            for (size_t i = 1; i + 1 < face.size(); ++i)
                mesh->triangles.insert(mesh->triangles.end(), {face[0], face[i + 1], face[i]});
        }
    }
    if (mesh->triangles.empty()) {
        error = "no faces";
        return nullptr;
    }
    // One missing normal recalculates them all, including those the file gave. This has to wait
    // until every triangle is in. Vertices split by differing uv are smoothed separately.
    if (anyMissingNormal) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace wisp
