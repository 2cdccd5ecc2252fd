/*
 * Writes an edited XML document back so that unedited parts keep their exact bytes. Load parses
 * the text twice, into one tree to edit and one to compare against, and Scanner records where
 * elements, attributes and text lie. Writer then walks that layout beside the edited tree, copying
 * source text for what is unchanged and generating the rest. The byte offset pugixml keeps for a
 * parsed node ties layout and tree together, so Load must succeed before Write, and edits must be
 * made in the tree Load parsed. Write refuses a result that does not read back as that tree.
 */
#include "kit/buildtools/XmlSourceDocument.h"

#include <map>
#include <optional>

namespace {

// Keeps comments, processing instructions, the declaration and the doctype, but drops text that is
// whitespace alone, so whitespace nodes of the scan have no partner in the tree. The parses share
// these flags so that their trees can be compared.
constexpr unsigned kParseFlags = pugi::parse_full;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Expects the decoded value and escapes it character by character, so a value that itself spells
// an entity reads back unchanged. Of the two quotes, just the enclosing one is escaped: an
// apostrophe passes through between double quotes.
std::string Escape(const std::string& value, char quote) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Kept as written: a literal line break or tab would read back as a space.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                if (c == quote)
                    out += quote == '"' ? "&quot;" : "&apos;";
                else
                    out += c;
        }
    }
    return out;
}

void ElementsInOrder(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) {
            out.push_back(child);
            ElementsInOrder(child, out);
        }
}

// Same elements, attributes, texts and other nodes; whitespace between elements aside.
bool SameTree(pugi::xml_node a, pugi::xml_node b) {
    if (a.type() != b.type() || std::string(a.name()) != b.name() || std::string(a.value()) != b.value()) return false;
    // Attributes are paired by position, so the same ones in another order count as a difference.
    pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute())
        if (std::string(x.name()) != y.name() || std::string(x.value()) != y.value()) return false;
    if (x || y) return false;
    pugi::xml_node c = a.first_child(), d = b.first_child();
    for (; c && d; c = c.next_sibling(), d = d.next_sibling())
        if (!SameTree(c, d)) return false;
    return !c && !d;
}

}  // namespace

// Finds where every node of an already well-formed text lies.
class XmlSourceDocument::Scanner {
public:
    explicit Scanner(const std::string& text) : _s(text) {}

    // The root node stands for the entire text and has no tag of its own, so the scan succeeds
    // only when it reaches the end of the text.
    bool Scan(Node& root) {
        root.begin = 0;
        root.end = root.contentEnd = _s.size();
        return Content(root, true) && _pos == _s.size();
    }

private:
    bool StartsWith(const char* prefix) const {
        return _s.compare(_pos, std::char_traits<char>::length(prefix), prefix) == 0;
    }
    void SkipSpace() {
        while (_pos < _s.size() && IsSpace(_s[_pos])) ++_pos;
    }
    // Up to and including `close`.
    bool SkipPast(const char* close) {
        size_t at = _s.find(close, _pos);
        if (at == std::string::npos) return false;
        _pos = at + std::char_traits<char>::length(close);
        return true;
    }
    // A doctype may hold quoted strings and bracketed declarations with closing angle brackets of
    // their own, so the one that ends it is the first outside both.
    bool SkipDoctype() {
        int depth = 0;
        for (char quote = 0; _pos < _s.size(); ++_pos) {
            char c = _s[_pos];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth == 0) {
                ++_pos;
                return true;
            }
        }
        return false;
    }

    // Reads siblings up to the closing tag of parent, whose contentEnd and end it sets. Running
    // out of text is right just for the top level. The closing name is not compared, because the
    // parser has already accepted the text. Element calls back into this, so recursion goes as
    // deep as the file nests.
    bool Content(Node& parent, bool top) {
        while (_pos < _s.size()) {
            Node node;
            node.begin = _pos;
            if (_s[_pos] != '<') {
                _pos = std::min(_s.find('<', _pos), _s.size());
                node.whitespace = true;
                for (size_t i = node.begin; i < _pos; ++i) node.whitespace = node.whitespace && IsSpace(_s[i]);
            } else if (StartsWith("</")) {
                if (top) return false;
                parent.contentEnd = _pos;
                if (!SkipPast(">")) return false;
                parent.end = _pos;
                return true;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (StartsWith("<![CDATA[")) {
                if (!SkipPast("]]>")) return false;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (StartsWith("<!")) {
                if (!SkipDoctype()) return false;
            } else if (!Element(node)) {
                return false;
            }
            node.end = std::max(node.end, _pos);
            parent.children.push_back(std::move(node));
        }
        return top;
    }

    // An attribute begins at the whitespace ahead of its name, so copying it brings its separator
    // along. Take a self-closing element a at offset 0 with b="1" after one space: the name is at
    // 1, the attribute runs from 2 to 8, its value from 6 to 7, and tagEnd is 10.
    bool Element(Node& e) {
        e.element = true;
        size_t nameBegin = ++_pos;
        while (_pos < _s.size() && !IsSpace(_s[_pos]) && _s[_pos] != '/' && _s[_pos] != '>') ++_pos;
        e.name = _s.substr(nameBegin, _pos - nameBegin);
        for (;;) {
            size_t spaceBegin = _pos;
            SkipSpace();
            if (_pos >= _s.size()) return false;
            if (_s[_pos] == '/' || _s[_pos] == '>') {
                // Whitespace ahead of the closing bracket belongs to the end of the tag, so
                // attributes added by Writer go in front of it.
                e.attributesEnd = spaceBegin;
                break;
            }
            Attribute a;
            a.begin = spaceBegin;
            size_t name = _pos;
            while (_pos < _s.size() && !IsSpace(_s[_pos]) && _s[_pos] != '=') ++_pos;
            a.name = _s.substr(name, _pos - name);
            SkipSpace();
            if (_pos >= _s.size() || _s[_pos] != '=') return false;
            ++_pos;
            SkipSpace();
            if (_pos >= _s.size() || (_s[_pos] != '"' && _s[_pos] != '\'')) return false;
            a.quote = _s[_pos++];
            a.valueBegin = _pos;
            _pos = _s.find(a.quote, _pos);
            if (_pos == std::string::npos) return false;
            a.valueEnd = _pos++;
            a.end = _pos;
            e.attributes.push_back(std::move(a));
        }
        if (_s[_pos] == '/') {
            if (!StartsWith("/>")) return false;
            _pos += 2;
            e.selfClosing = true;
            e.tagEnd = e.contentEnd = e.end = _pos;
            return true;
        }
        e.tagEnd = ++_pos;
        return Content(e, false);
    }

    const std::string& _s;
    size_t _pos = 0;
};

// Writes the edited document, copying the text read wherever nothing changed.
class XmlSourceDocument::Writer {
public:
    // The offsets of the original tree serve as keys, by which Element finds what an attribute
    // held before the edit. The line ending follows the first break in the text; a text on a
    // single line gets a plain line feed.
    Writer(const std::string& text, const Node& root, const pugi::xml_document& original) : _s(text) {
        std::vector<pugi::xml_node> nodes;
        ElementsInOrder(original, nodes);
        for (pugi::xml_node n : nodes) _original[n.offset_debug()] = n;
        _indentUnit = IndentUnit(root);
        size_t lineBreak = _s.find('\n');
        _newline = lineBreak != std::string::npos && lineBreak > 0 && _s[lineBreak - 1] == '\r' ? "\r\n" : "\n";
    }

    // An error does not end the whole walk and is looked at here. The output is handed over either
    // way, so it counts only when this returns true.
    bool Document(const Node& root, pugi::xml_node edited, std::string& out) {
        Content(root, edited, "");
        out = std::move(_out);
        return _error.empty();
    }
    const std::string& error() const { return _error; }

private:
    // One step of indentation, as the document's first indented element shows it.
    std::string IndentUnit(const Node& root) const {
        for (const Node& top : root.children) {
            if (!top.element) continue;
            std::string outer = LineIndent(top.begin);
            // Starts at 1 because a child needs whitespace before it to show its indentation. Six
            // spaces under an element indented by two give a step of four.
            for (size_t i = 1; i < top.children.size(); ++i) {
                if (!top.children[i].element || !top.children[i - 1].whitespace) continue;
                std::string inner = LineIndent(top.children[i].begin);
                if (inner.size() > outer.size()) return inner.substr(outer.size());
            }
        }
        return "    ";
    }
    // The whitespace between the start of the line and `at`; "" when anything else is there.
    std::string LineIndent(size_t at) const {
        size_t begin = at;
        while (begin > 0 && (_s[begin - 1] == ' ' || _s[begin - 1] == '\t')) --begin;
        if (begin > 0 && _s[begin - 1] != '\n') return "";
        return _s.substr(begin, at - begin);
    }
    std::string Text(size_t begin, size_t end) const { return _s.substr(begin, end - begin); }

    void Element(const Node& source, pugi::xml_node edited, const std::string& indent) {
        _out += Text(source.begin, source.begin + 1 + source.name.size());
        // The scan records the opening bracket and pugixml the name behind it, hence the 1.
        pugi::xml_node original = _original[ptrdiff_t(source.begin + 1)];
        for (pugi::xml_attribute a : edited.attributes()) {
            const Attribute* written = nullptr;
            for (const Attribute& s : source.attributes)
                if (s.name == a.name()) written = &s;
            if (!written) {
                // A new attribute borrows the whitespace in front of the last one read, so in a
                // tag with one attribute per line it gets its own line at the same indentation.
                std::string separator = " ";
                if (!source.attributes.empty()) {
                    const Attribute& last = source.attributes.back();
                    size_t name = last.begin;
                    while (IsSpace(_s[name])) ++name;
                    separator = Text(last.begin, name);
                }
                _out += separator + a.name() + "=\"" + Escape(a.value(), '"') + "\"";
            } else if (std::string(a.value()) == original.attribute(a.name()).value()) {
                // Equal once decoded, so the source spelling is copied with its quotes and
                // entities.
                _out += Text(written->begin, written->end);
            } else {
                _out += Text(written->begin, written->valueBegin) + Escape(a.value(), written->quote) + written->quote;
            }
        }
        if (source.selfClosing && !edited.first_child()) {
            _out += Text(source.attributesEnd, source.tagEnd);
            return;
        }
        // The element was self-closing and now has children, so it needs a closing tag. Its source
        // has no children to stand beside, and Content puts the new ones on lines of their own.
        if (source.selfClosing) {
            _out += ">";
            Content(source, edited, indent);
            _out += "</" + source.name + ">";
            return;
        }
        _out += Text(source.attributesEnd, source.tagEnd);
        Content(source, edited, indent);
        _out += Text(source.contentEnd, source.end);
    }

    // A new element has no source text to copy. Its children follow each other without line
    // breaks, and a text or comment inside it fails the write.
    void Generated(pugi::xml_node element) {
        if (element.type() != pugi::node_element) {
            _error = "only elements can be added";
            return;
        }
        _out.append("<").append(element.name());
        for (pugi::xml_attribute a : element.attributes())
            _out.append(" ").append(a.name()).append("=\"").append(Escape(a.value(), '"')).append("\"");
        if (!element.first_child()) {
            _out += " />";
            return;
        }
        _out += ">";
        for (pugi::xml_node child : element.children()) Generated(child);
        _out += "</" + std::string(element.name()) + ">";
    }

    // The child of `source` a node of the document was read from; none for a new node.
    static std::optional<size_t> SourceIndex(const Node& source, pugi::xml_node node) {
        // pugixml gives a negative offset for a node that was created or copied rather than
        // parsed. A parsed element falls inside its own range: one spanning 40 to 60 has offset
        // 41.
        ptrdiff_t offset = node.offset_debug();
        if (offset < 0) return std::nullopt;
        for (size_t i = 0; i < source.children.size(); ++i)
            if (size_t(offset) >= source.children[i].begin && size_t(offset) < source.children[i].end) return i;
        return std::nullopt;
    }
    // The whitespace before child `i`, as read; "" when it follows something else directly.
    std::string SpaceBefore(const Node& source, size_t i) const {
        if (i == 0 || !source.children[i - 1].whitespace) return "";
        return Text(source.children[i - 1].begin, source.children[i - 1].end);
    }
    // Whether removed element `i` had its line to itself: its line goes with it.
    static bool OnItsOwnLine(const std::string& s, const Node& source, size_t i) {
        // Needs whitespace with a line break on both sides. An element that shares its line with a
        // neighbour takes no whitespace with it.
        auto spaceWithBreak = [&](size_t k) {
            if (k >= source.children.size() || !source.children[k].whitespace) return false;
            return s.find('\n', source.children[k].begin) < source.children[k].end;
        };
        return i > 0 && spaceWithBreak(i - 1) && spaceWithBreak(i + 1);
    }

    // The content of `source` as `edited` now has it. `indent` is the line indentation of the
    // element that holds it. Elements may have been removed and new ones added; every other
    // node stays as read.
    void Content(const Node& source, pugi::xml_node edited, const std::string& indent) {
        // The first pass ties edited children to source children. New elements wait in pending
        // until a kept node turns up to place them before; those left over follow the last kept
        // node.
        std::map<size_t, pugi::xml_node> kept;                    // source child -> edited node
        std::map<size_t, std::vector<pugi::xml_node>> newBefore;  // placed right before a kept node
        std::vector<pugi::xml_node> pending;
        for (pugi::xml_node child : edited.children()) {
            std::optional<size_t> at = SourceIndex(source, child);
            if (!at) {
                // An offset found in none of these children means the node was read under another
                // parent.
                if (child.offset_debug() >= 0 || child.type() != pugi::node_element) {
                    _error = "a node was moved or added that is not an element";
                    return;
                }
                pending.push_back(child);
                continue;
            }
            // Source indexes must rise strictly, as the second pass goes through the source from
            // front to back and could not reproduce another order.
            if (!kept.empty() && *at <= kept.rbegin()->first) {
                _error = "an element was moved";
                return;
            }
            kept[*at] = child;
            newBefore[*at] = std::move(pending);
            pending.clear();
        }
        // Just elements count as removed. Any other node taken out of the edited tree is still
        // copied below, and the comparison in Write then refuses the result.
        auto removed = [&](size_t i) { return source.children[i].element && !kept.count(i); };

        size_t contentStart = _out.size();
        for (size_t i = 0; i < source.children.size(); ++i) {
            const Node& node = source.children[i];
            if (node.whitespace) {
                size_t begin = node.begin, end = node.end;
                // A removed element on its own line takes its indentation and one line break
                // along. With a break and two spaces on both sides, the run before it keeps the
                // break and the run after it keeps the two spaces, so the next element lands where
                // the removed one stood. Between two removed elements such a run is cut at both
                // ends and nothing is left.
                if (i > 0 && removed(i - 1) && OnItsOwnLine(_s, source, i - 1)) begin = _s.find('\n', begin) + 1;
                if (i + 1 < source.children.size() && removed(i + 1) && OnItsOwnLine(_s, source, i + 1))
                    end = _s.rfind('\n', end - 1) + 1;
                if (begin < end) _out += Text(begin, end);
                continue;
            }
            if (removed(i)) continue;
            // The whitespace before child i is already written, so the new element takes that
            // child's place and the same whitespace is repeated behind it.
            for (pugi::xml_node n : newBefore[i]) {
                Generated(n);
                _out += SpaceBefore(source, i);
            }
            if (node.element)
                Element(node, kept[i], LineIndent(node.begin));
            else
                _out += Text(node.begin, node.end);
            // New elements at the end repeat the whitespace before the last kept node, so they
            // line up with it.
            if (!kept.empty() && i == kept.rbegin()->first)
                for (pugi::xml_node n : pending) {
                    _out += SpaceBefore(source, i);
                    Generated(n);
                }
        }
        if (pending.empty() || !kept.empty()) return;
        // Nothing to stand beside: the new elements go on lines of their own at the end.
        while (_out.size() > contentStart && IsSpace(_out.back())) _out.pop_back();
        // In an element indented by four with a step of four, each new child starts at eight
        // spaces, and the final break puts the closing tag back at four.
        for (pugi::xml_node n : pending) {
            _out += _newline + indent + _indentUnit;
            Generated(n);
        }
        _out += _newline + indent;
    }

    const std::string& _s;
    std::map<ptrdiff_t, pugi::xml_node> _original;
    std::string _indentUnit;
    std::string _newline;
    std::string _out;
    std::string _error;
};

bool XmlSourceDocument::Load(std::string text, std::string& error) {
    _text = std::move(text);
    _root = Node();
    pugi::xml_parse_result parsed = _document.load_buffer(_text.data(), _text.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    // Parsed again rather than copied: a copy no longer knows where its nodes were read.
    _original.load_buffer(_text.data(), _text.size(), kParseFlags, pugi::encoding_utf8);
    // The scan must find the very elements the parser did, where it did.
    std::vector<pugi::xml_node> elements;
    ElementsInOrder(_original, elements);
    std::vector<ptrdiff_t> parsedOrder, scannedOrder;
    for (pugi::xml_node n : elements) parsedOrder.push_back(n.offset_debug());
    Scanner scanner(_text);
    bool scanned = scanner.Scan(_root);
    // An explicit stack yields the same order as ElementsInOrder: children go in from last to
    // first, so the first comes out next.
    std::vector<const Node*> pending{&_root};
    while (scanned && !pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            if (it->element) pending.push_back(&*it);
        if (node != &_root) scannedOrder.push_back(ptrdiff_t(node->begin + 1));
    }
    // Writer copies bytes by these positions, so a file on which scan and parser disagree is
    // refused at load.
    if (!scanned || parsedOrder != scannedOrder) {
        error = "the file's layout could not be followed";
        return false;
    }
    return true;
}

bool XmlSourceDocument::Write(std::string& out, std::string& error) const {
    Writer writer(_text, _root, _original);
    if (!writer.Document(_root, _document, out)) {
        error = writer.error();
        return false;
    }
    // What was written must read back as the edited document.
    pugi::xml_document reread;
    // Catches edits the layout cannot express. Removing the element between two texts leaves two
    // text nodes in the tree, yet their bytes join and read back as one, so the write fails.
    if (!reread.load_buffer(out.data(), out.size(), kParseFlags, pugi::encoding_utf8) || !SameTree(reread, _document)) {
        error = "the edits could not be written back faithfully";
        return false;
    }
    return true;
}
