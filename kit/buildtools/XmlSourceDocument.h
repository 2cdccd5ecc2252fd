#pragma once
// An XML document that remembers the text it was read from, so that writing it back changes
// only what was edited: comments, processing instructions, the declaration, indentation, line
// breaks inside tags, quote styles and entity spellings all stay as they were.
//   XmlSourceDocument source;
//   if (!source.Load(text, error)) ...
//   KSXmlHandler::CreateElement(source.document(), source.document().document_element(), ...);
//   std::string edited;
//   if (!source.Write(edited, error)) ...
// The edits it follows are those the manifest operations make: attributes set on elements,
// elements inserted and elements removed. Text, comments and other nodes are kept as read.
#include <pugixml.hpp>

#include <string>
#include <vector>

class XmlSourceDocument {
public:
    // Parses `text` (UTF-8); false and `error` when it is not well-formed.
    bool Load(std::string text, std::string& error);
    // The document to edit.
    pugi::xml_document& document() { return _document; }
    // The text read, with the document's edits applied. False when the edits could not be
    // written back faithfully; `out` is then unusable.
    bool Write(std::string& out, std::string& error) const;

private:
    // Where each part of the text read lies.
    struct Attribute {
        size_t begin = 0, end = 0;            // the whole attribute, from its leading whitespace
        size_t valueBegin = 0, valueEnd = 0;  // between the quotes
        std::string name;
        char quote = '"';
    };
    struct Node {
        size_t begin = 0, end = 0;
        bool element = false;
        bool whitespace = false;  // a text node of whitespace only
        // Elements: the start tag ends at tagEnd; the content runs to contentEnd.
        size_t tagEnd = 0, contentEnd = 0;
        size_t attributesEnd = 0;  // where the start tag's closing "/>" or ">" begins, with its whitespace
        bool selfClosing = false;
        std::string name;
        std::vector<Attribute> attributes;
        std::vector<Node> children;
    };
    class Scanner;
    class Writer;

    std::string _text;
    Node _root;  // the whole text as a node holding the top-level nodes
    pugi::xml_document _document;
    pugi::xml_document _original;  // as read, for comparing attribute values
};
