/*
 * Parses text into a libxml2 tree and runs XPath queries over it for tests. Each parse function
 * returns a value whose shared pointer owns the tree and frees it with xmlFreeDoc, so copies share
 * one document. values and count query that tree, and give nothing when no document was built.
 */
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <string>
#include <vector>

namespace napinavost::test_support {

// A document read by libxml2, strictly as XML or leniently as HTML, with
// XPath over it; `s` names the SVG namespace and `h` the XHTML one.
struct XmlDocument {
    std::shared_ptr<xmlDoc> document;
    std::string error;

    static XmlDocument parse_xml(const std::string& text) {
        XmlDocument result;
        // Clears the global last error first, so a message left by an earlier parse is not taken
        // for this one's.
        xmlResetLastError();
        xmlDoc* doc = xmlReadMemory(
            text.data(), static_cast<int>(text.size()), "picture.xml", "UTF-8",
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
        if (const xmlError* error = xmlGetLastError(); error && error->message) {
            result.error = error->message;
        }
        // An error recorded while a document was still built is kept, so ok() reports false even
        // though document is set.
        if (doc) result.document.reset(doc, xmlFreeDoc);
        if (!doc && result.error.empty()) result.error = "not parsed";
        return result;
    }

    static XmlDocument parse_html(const std::string& text) {
        XmlDocument result;
        htmlDocPtr doc =
            htmlReadMemory(text.data(), static_cast<int>(text.size()), "page.html", "UTF-8",
                           HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
        if (doc) result.document.reset(doc, xmlFreeDoc);
        // HTML parsing here records no error message, so only a missing document marks failure.
        if (!doc) result.error = "not parsed";
        return result;
    }

    bool ok() const { return document && error.empty(); }

    // The string value of every node the expression selects.
    std::vector<std::string> values(const std::string& expression) const {
        std::vector<std::string> found;
        if (!document) return found;
        std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
            xmlXPathNewContext(document.get()), xmlXPathFreeContext);
        xmlXPathRegisterNs(context.get(), BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
        xmlXPathRegisterNs(context.get(), BAD_CAST "h", BAD_CAST "http://www.w3.org/1999/xhtml");
        std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
            xmlXPathEvalExpression(BAD_CAST expression.c_str(), context.get()), xmlXPathFreeObject);
        // An expression that fails, or that yields a non-node result such as a number, gives an
        // empty list.
        if (!result || !result->nodesetval) return found;
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlChar* value = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            // A null content becomes an empty string, which keeps one entry per selected node, so
            // count equals the node set's size.
            found.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
            xmlFree(value);
        }
        return found;
    }

    std::size_t count(const std::string& expression) const { return values(expression).size(); }
};

}  // namespace napinavost::test_support
