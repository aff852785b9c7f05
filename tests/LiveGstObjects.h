#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdlib>

// Counts the GStreamer objects still alive, by type, through GStreamer's own
// leak tracer. watch() must run before gst_init; the tracer then follows
// every object of the named types from its creation on. Only GstObject
// types, and counted while no pipeline runs: the tracer takes a reference
// to every object it lists, which races with objects that other threads
// are finishing.
namespace LiveGstObjects {

// types: GStreamer type names separated by commas ("GstPipeline,GstJpegEnc").
inline void watch(const char *types)
{
    const QByteArray tracers = QByteArray("leaks(filters=\"") + types + "\")";
    qputenv("GST_TRACERS", tracers);
}

inline GstTracer *leakTracer()
{
    GList *tracers = gst_tracing_get_active_tracers();
    GstTracer *found = nullptr;
    for (GList *item = tracers; item; item = item->next) {
        if (!found && g_str_equal(G_OBJECT_TYPE_NAME(item->data), "GstLeaksTracer"))
            found = GST_TRACER(gst_object_ref(item->data));
    }
    g_list_free_full(tracers, gst_object_unref);
    return found;
}

// GStreamer 1.22's tracer lists its objects without a reference of its own,
// yet the list releases one when it is freed: one is added first, so that
// asking does not destroy what it counts.
inline void freeList(GstStructure *info)
{
    const GValue *list = gst_structure_get_value(info, "live-objects-list");
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    const bool borrowed = major == 1 && minor <= 22;
    for (guint i = 0; borrowed && list && i < gst_value_list_get_size(list); ++i) {
        const GValue *value =
                gst_structure_get_value(gst_value_get_structure(gst_value_list_get_value(list, i)), "object");
        if (value && G_VALUE_HOLDS_OBJECT(value))
            g_object_ref(g_value_get_object(value));
        else if (value && G_VALUE_HOLDS_BOXED(value) && g_value_get_boxed(value))
            gst_mini_object_ref(GST_MINI_OBJECT_CAST(g_value_get_boxed(value)));
    }
    gst_structure_free(info);
}

// Calls visit(entry, object) for each object the tracer lists as alive.
template<typename Visit>
void forEachAlive(Visit visit)
{
    GstTracer *tracer = leakTracer();
    if (!tracer)
        return;
    GstStructure *info = nullptr;
    g_signal_emit_by_name(tracer, "get-live-objects", &info);
    gst_object_unref(tracer);
    if (!info)
        return;
    const GValue *list = gst_structure_get_value(info, "live-objects-list");
    for (guint i = 0; list && i < gst_value_list_get_size(list); ++i) {
        const GstStructure *entry = gst_value_get_structure(gst_value_list_get_value(list, i));
        if (const GValue *object = gst_structure_get_value(entry, "object"))
            visit(entry, object);
    }
    freeList(info);
}

// The number alive of each watched type; empty when the tracer is not active.
inline QMap<QString, int> count()
{
    QMap<QString, int> alive;
    forEachAlive([&alive](const GstStructure *, const GValue *object) {
        ++alive[QString::fromUtf8(g_type_name(G_VALUE_TYPE(object)))];
    });
    return alive;
}

// Each object alive with its name and reference count, for failure messages.
inline QString describe()
{
    QString described;
    forEachAlive([&described](const GstStructure *entry, const GValue *object) {
        guint references = 0;
        gst_structure_get_uint(entry, "ref-count", &references);
        gchar *name = G_VALUE_HOLDS(object, GST_TYPE_OBJECT)
                ? gst_object_get_name(GST_OBJECT(g_value_get_object(object)))
                : nullptr;
        described += QStringLiteral("%1 \"%2\" (%3 references)\n")
                             .arg(QString::fromUtf8(g_type_name(G_VALUE_TYPE(object))), QString::fromUtf8(name ? name : ""))
                             .arg(references);
        g_free(name);
    });
    return described;
}

inline bool tracing()
{
    GstTracer *tracer = leakTracer();
    if (tracer)
        gst_object_unref(tracer);
    return tracer != nullptr;
}

} // namespace LiveGstObjects
