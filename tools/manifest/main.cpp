// wisprun-manifest: applies element operations from a JSON file to an XML file (the Android manifest).
#include "kit/buildtools/KSXmlHandler.h"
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
    // Nothing is written unless every operation applies.
    std::string error;
    bool updated = KSXmlHandler::UpdateDocument(argv[1], [&](pugi::xml_document& document, pugi::xml_node) {
        return ManifestOperations::Apply(document, ops.str(), error);
    });
    if (!error.empty()) std::cerr << "wisprun-manifest: " << argv[2] << ": " << error << "\n";
    return updated ? 0 : 1;
}
