/*
 * Appends XML to one string, while a stack of open names supplies both the indentation and the end
 * tags. start writes a tag without its closing bracket, and open, element and cdataElement each
 * finish it their own way. Attribute values and text are escaped, CDATA goes out as it is. Call
 * take last, once everything opened is closed.
 */
#include "xml_writer.h"

namespace scenes {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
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
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

XmlWriter::XmlWriter() : out_("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") {}

void XmlWriter::start(const char* name, Attributes attributes) {
    out_.append(2 * open_.size(), ' ');
    out_ += '<';
    out_ += name;
    for (const auto& [key, value] : attributes) {
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        out_ += escaped(value);
        out_ += '"';
    }
}

void XmlWriter::open(const char* name, Attributes attributes) {
    start(name, attributes);
    out_ += ">\n";
    // Only the pointer is kept, so name must stay valid until the matching close, as a string
    // literal does.
    open_.push_back(name);
}

void XmlWriter::close(int count) {
    for (int i = 0; i < count; ++i) {
        const char* name = open_.back();
        // Popping before indenting lines the end tag up with its start tag. count must not exceed
        // the number of open elements.
        open_.pop_back();
        out_.append(2 * open_.size(), ' ');
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }
}

void XmlWriter::element(const char* name, Attributes attributes, const std::string& text) {
    start(name, attributes);
    if (text.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += '>';
    out_ += escaped(text);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlWriter::cdataElement(const char* name, Attributes attributes, const std::string& data) {
    start(name, attributes);
    out_ += "><![CDATA[";
    out_ += data;
    out_ += "]]></";
    out_ += name;
    out_ += ">\n";
}

std::string XmlWriter::take() {
    return std::move(out_);
}

} // namespace scenes
