/*
 * Wraps GStreamer and GLib pointers so that each reference or allocation has one owner that gives
 * it back. GstHandle is a template over the pointee type and its ref and unref functions; the
 * aliases below bind it to object types through gst_object_ref/unref and to caps, buffers and
 * messages through their own functions. Values that are freed rather than counted go into
 * std::unique_ptr with a deleter that calls the matching free function.
 */
#pragma once

#include <gst/gst.h>

#include <memory>
#include <utility>

// Owning handles for GStreamer and GLib references. Each says at construction
// whether it takes over a reference the caller already holds (adopt) or adds
// one of its own (addRef); it releases its reference when it goes away.
template<typename T, T *(*Ref)(T *), void (*Unref)(T *)>
class GstHandle
{
public:
    GstHandle() = default;
    static GstHandle adopt(T *object) { return GstHandle(object); }
    // A null object yields an empty handle without calling Ref.
    static GstHandle addRef(T *object) { return GstHandle(object ? Ref(object) : nullptr); }

    // A copy takes a reference of its own, so both handles release one each; copying an empty
    // handle gives an empty one.
    GstHandle(const GstHandle &other) : m_object(other.m_object ? Ref(other.m_object) : nullptr) { }
    // The source is left empty, so the reference is released once only.
    GstHandle(GstHandle &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) { }
    // Copy-and-swap: the by-value parameter holds either a new reference (copy) or the moved one,
    // and the old object is released when the parameter dies on return; assigning a handle to
    // itself adds one reference and drops one, keeping the object.
    GstHandle &operator=(GstHandle other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~GstHandle() { reset(); }

    // The member is emptied before Unref runs, so the handle is already empty if unreferencing
    // tears anything down.
    void reset()
    {
        if (m_object)
            Unref(std::exchange(m_object, nullptr));
    }
    // Hands the reference to the caller.
    T *release() { return std::exchange(m_object, nullptr); }

    // Adds no reference: the pointer stays valid only while some owner holds the object.
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    // Private, so every non-empty handle comes from adopt() or addRef(), which says which
    // reference it holds.
    explicit GstHandle(T *object) : m_object(object) { }
    T *m_object = nullptr;
};

namespace GstHandleDetail {
// gst_object_ref returns a gpointer, hence the casts; these types are all GstObjects and share
// gst_object_ref/unref.
inline GstElement *refElement(GstElement *e) { return static_cast<GstElement *>(gst_object_ref(e)); }
inline void unrefElement(GstElement *e) { gst_object_unref(e); }
inline GstBus *refBus(GstBus *b) { return static_cast<GstBus *>(gst_object_ref(b)); }
inline void unrefBus(GstBus *b) { gst_object_unref(b); }
inline GstPad *refPad(GstPad *p) { return static_cast<GstPad *>(gst_object_ref(p)); }
inline void unrefPad(GstPad *p) { gst_object_unref(p); }
inline GstClock *refClock(GstClock *c) { return static_cast<GstClock *>(gst_object_ref(c)); }
inline void unrefClock(GstClock *c) { gst_object_unref(c); }
inline GstDevice *refDevice(GstDevice *d) { return static_cast<GstDevice *>(gst_object_ref(d)); }
inline void unrefDevice(GstDevice *d) { gst_object_unref(d); }
inline GstDeviceMonitor *refMonitor(GstDeviceMonitor *m) { return static_cast<GstDeviceMonitor *>(gst_object_ref(m)); }
inline void unrefMonitor(GstDeviceMonitor *m) { gst_object_unref(m); }
inline GstDeviceProvider *refProvider(GstDeviceProvider *p) { return static_cast<GstDeviceProvider *>(gst_object_ref(p)); }
inline void unrefProvider(GstDeviceProvider *p) { gst_object_unref(p); }
// Caps, buffers and messages are mini objects with their own ref and unref calls.
inline GstCaps *refCaps(GstCaps *c) { return gst_caps_ref(c); }
inline void unrefCaps(GstCaps *c) { gst_caps_unref(c); }
inline GstBuffer *refBuffer(GstBuffer *b) { return gst_buffer_ref(b); }
inline void unrefBuffer(GstBuffer *b) { gst_buffer_unref(b); }
inline GstMessage *refMessage(GstMessage *m) { return gst_message_ref(m); }
inline void unrefMessage(GstMessage *m) { gst_message_unref(m); }
} // namespace GstHandleDetail

using GstElementHandle = GstHandle<GstElement, GstHandleDetail::refElement, GstHandleDetail::unrefElement>;
using GstBusHandle = GstHandle<GstBus, GstHandleDetail::refBus, GstHandleDetail::unrefBus>;
using GstPadHandle = GstHandle<GstPad, GstHandleDetail::refPad, GstHandleDetail::unrefPad>;
using GstClockHandle = GstHandle<GstClock, GstHandleDetail::refClock, GstHandleDetail::unrefClock>;
using GstDeviceHandle = GstHandle<GstDevice, GstHandleDetail::refDevice, GstHandleDetail::unrefDevice>;
using GstDeviceMonitorHandle = GstHandle<GstDeviceMonitor, GstHandleDetail::refMonitor, GstHandleDetail::unrefMonitor>;
using GstDeviceProviderHandle = GstHandle<GstDeviceProvider, GstHandleDetail::refProvider, GstHandleDetail::unrefProvider>;
using GstCapsHandle = GstHandle<GstCaps, GstHandleDetail::refCaps, GstHandleDetail::unrefCaps>;
using GstBufferHandle = GstHandle<GstBuffer, GstHandleDetail::refBuffer, GstHandleDetail::unrefBuffer>;
using GstMessageHandle = GstHandle<GstMessage, GstHandleDetail::refMessage, GstHandleDetail::unrefMessage>;

// Owners of GLib and GStreamer values that are freed, not reference counted:
// strings, errors, structures and lists of objects. A function that hands
// one out through a pointer argument fills a raw pointer, which goes into
// its owner at once.
namespace GstHandleDetail {
struct FreeString { void operator()(gchar *text) const { g_free(text); } };
struct FreeError { void operator()(GError *error) const { g_error_free(error); } };
struct FreeStructure { void operator()(GstStructure *structure) const { gst_structure_free(structure); } };
// Unreferences every object in the list, then frees the list's links.
struct FreeObjectList { void operator()(GList *list) const { g_list_free_full(list, gst_object_unref); } };
struct FreeFeatureList { void operator()(GList *list) const { gst_plugin_feature_list_free(list); } };
} // namespace GstHandleDetail

using GStringOwner = std::unique_ptr<gchar, GstHandleDetail::FreeString>;
using GErrorOwner = std::unique_ptr<GError, GstHandleDetail::FreeError>;
using GstStructureOwner = std::unique_ptr<GstStructure, GstHandleDetail::FreeStructure>;
using GstObjectListOwner = std::unique_ptr<GList, GstHandleDetail::FreeObjectList>;
using GstFeatureListOwner = std::unique_ptr<GList, GstHandleDetail::FreeFeatureList>;
