#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace scenes {

using Attributes = std::initializer_list<std::pair<const char*, std::string>>;

// Writes indented XML: one element per line, text content kept on the element's line with no
// whitespace around it (the show's number reader counts trailing whitespace as a further item).
class XmlWriter {
public:
    XmlWriter();

    void open(const char* name, Attributes attributes = {});
    // Closes the innermost `count` open elements.
    void close(int count = 1);
    // <name attributes>text</name>, or <name attributes/> when text is empty.
    void element(const char* name, Attributes attributes, const std::string& text);
    // <name attributes><![CDATA[data]]></name>; data must not contain "]]>".
    void cdataElement(const char* name, Attributes attributes, const std::string& data);

    std::string take();

private:
    void start(const char* name, Attributes attributes);

    std::string out_;
    std::vector<const char*> open_; // names of the elements not yet closed
};

std::string escaped(const std::string& text);

} // namespace scenes
