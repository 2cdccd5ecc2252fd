// wisprun-manifest: applies element operations from a JSON file to an XML file (the Android manifest).
#include "kit/buildtools/ManifestOperations.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: wisprun-manifest MANIFEST.xml OPERATIONS.json\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "wisprun-manifest: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::stringstream ops;
    ops << in.rdbuf();
    pugi::xml_document document;
    if (pugi::xml_parse_result loaded = document.load_file(argv[1], pugi::parse_default | pugi::parse_declaration);
        !loaded) {
        std::cerr << "wisprun-manifest: cannot read " << argv[1] << ": " << loaded.description() << "\n";
        return 1;
    }
    // Nothing is written unless every operation applies.
    std::string error;
    if (!ManifestOperations::Apply(document, ops.str(), error)) {
        std::cerr << "wisprun-manifest: " << argv[2] << ": " << error << "\n";
        return 1;
    }
    if (!document.save_file(argv[1], "    ")) {
        std::cerr << "wisprun-manifest: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
