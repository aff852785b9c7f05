#pragma once

#include "GstHandle.h"

#include <initializer_list>
#include <vector>

// Builds a pipeline out of elements it owns: each element is made from its
// factory (or taken from a device) and added to the bin at once, each link
// is made in order, and whatever is missing or does not link is logged by
// name and leaves the build incomplete, so that a caller checks once at the
// end instead of after every step. The element pointers it hands out stay
// valid for as long as the bin holds them.
class PipelineBuilder
{
public:
    // A new top-level pipeline of that name.
    explicit PipelineBuilder(const char *pipelineName);
    // A bin of that name, to be a part of another pipeline (a film's sinks).
    static PipelineBuilder bin(const char *binName);

    // Made from its factory and added; null, and the build incomplete, when
    // the factory is missing.
    GstElement *make(const char *factory, const char *name);
    // An element made elsewhere (a device's, a format's; floating or not),
    // added; null stays null and leaves the build incomplete.
    GstElement *add(GstElement *element, const char *what);
    // A capsfilter with these caps.
    GstElement *capsFilter(const char *name, const char *caps);
    // Links each element to the next; a null among them, or a link that
    // fails, leaves the build incomplete. False when any link failed.
    bool link(std::initializer_list<GstElement *> chain);
    bool link(const std::vector<GstElement *> &chain);

    // Gives the bin a "sink" pad: the element's own.
    bool addSinkPad(GstElement *element);

    // Nothing was missing and everything linked.
    bool complete() const { return m_complete; }
    GstElement *element() const { return m_bin.get(); }
    GstElementHandle pipeline() const { return m_bin; }
    // The element of that name in the bin, or null.
    GstElementHandle byName(const char *name) const;

private:
    explicit PipelineBuilder(GstElementHandle bin);
    GstElementHandle m_bin;
    bool m_complete = true;
};
