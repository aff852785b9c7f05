/*
 * Builds a pipeline or bin step by step, where each make, add, link or sink pad records its own
 * failure in m_complete. The flag only ever goes from true to false, so one check of complete() at
 * the end covers every step before it. The bin is held through a sunk reference, and each element
 * belongs to the bin once it is added.
 */
#include "PipelineBuilder.h"

#include "CaptureLogging.h"

// gst_object_ref_sink turns the new pipeline's floating reference into the one the handle owns.
PipelineBuilder::PipelineBuilder(const char *pipelineName)
    : m_bin(GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(pipelineName)))))
{
}

PipelineBuilder::PipelineBuilder(GstElementHandle bin) : m_bin(std::move(bin))
{
}

PipelineBuilder PipelineBuilder::bin(const char *binName)
{
    return PipelineBuilder(GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(gst_bin_new(binName)))));
}

// A null element, or one without a static "sink" pad, adds nothing and leaves the build
// incomplete. Otherwise the bin gets a ghost pad named "sink" that targets the element's pad.
bool PipelineBuilder::addSinkPad(GstElement *element)
{
    const GstPadHandle pad = element ? GstPadHandle::adopt(gst_element_get_static_pad(element, "sink")) : GstPadHandle();
    const bool added = pad && gst_element_add_pad(m_bin.get(), gst_ghost_pad_new("sink", pad.get()));
    m_complete = m_complete && added;
    return added;
}

// A null factory is logged as "(none)" and counts as a missing element.
GstElement *PipelineBuilder::make(const char *factory, const char *name)
{
    GstElement *element = factory ? gst_element_factory_make(factory, name) : nullptr;
    if (!element) {
        qCWarning(lcCapture) << "GStreamer element" << (factory ? factory : "(none)") << "is missing";
        m_complete = false;
        return nullptr;
    }
    return add(element, factory);
}

// Without a bin, a given element is sunk and released at once, so a floating element does not stay
// alive unowned. Otherwise gst_bin_add takes its floating reference.
GstElement *PipelineBuilder::add(GstElement *element, const char *what)
{
    if (!element || !m_bin) {
        if (!element)
            qCWarning(lcCapture) << "no element for" << what;
        m_complete = false;
        if (element)
            GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(element)));
        return nullptr;
    }
    if (!gst_bin_add(GST_BIN(m_bin.get()), element)) {
        qCWarning(lcCapture) << "cannot add" << what << "to" << GST_OBJECT_NAME(m_bin.get());
        m_complete = false;
        return nullptr;
    }
    return element;
}

// The parsed caps are set on the filter, and the local handle then drops its own reference.
GstElement *PipelineBuilder::capsFilter(const char *name, const char *caps)
{
    GstElement *filter = make("capsfilter", name);
    if (filter) {
        const GstCapsHandle fixed = GstCapsHandle::adopt(gst_caps_from_string(caps));
        g_object_set(filter, "caps", fixed.get(), nullptr);
    }
    return filter;
}

bool PipelineBuilder::link(std::initializer_list<GstElement *> chain)
{
    return link(std::vector<GstElement *>(chain));
}

// Every pair is tried even after a failure, so each bad link is logged. For example, {a, null, c}
// skips a→null and null→c and returns false. A chain of zero or one element links nothing and
// returns true.
bool PipelineBuilder::link(const std::vector<GstElement *> &chain)
{
    bool linked = true;
    for (size_t i = 1; i < chain.size(); ++i) {
        GstElement *from = chain[i - 1];
        GstElement *to = chain[i];
        if (!from || !to) {
            linked = false;
            continue;
        }
        if (!gst_element_link(from, to)) {
            qCWarning(lcCapture) << "cannot link" << GST_OBJECT_NAME(from) << "to" << GST_OBJECT_NAME(to);
            linked = false;
        }
    }
    m_complete = m_complete && linked;
    return linked;
}

// gst_bin_get_by_name returns a new reference, which the handle adopts; it also searches nested
// bins.
GstElementHandle PipelineBuilder::byName(const char *name) const
{
    return m_bin ? GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(m_bin.get()), name)) : GstElementHandle();
}
