#include "DeviceSearch.h"

#include "CaptureLogging.h"

namespace DeviceSearch {

namespace {

const QString kCameraChip = QStringLiteral("iCatchtek SPCA5310");
const QString kCameraName = QStringLiteral("Dazuzeru Vovuva");
const QString kUsb = QStringLiteral("USB");

} // namespace

bool accepts(Category category, const QString &name)
{
    if (category == Category::Camera)
        return name.contains(kCameraChip) || name.contains(kCameraName) || name.contains(kUsb);
    return !name.contains(kCameraChip) && !name.contains(kCameraName);
}

int search(Category category, const QStringList &names, const std::function<bool(int index)> &take)
{
    for (int index = 0; index < names.size(); ++index) {
        qCDebug(lcCapture) << index << names.at(index);
        if (!accepts(category, names.at(index)))
            continue;
        qCDebug(lcCapture) << "Done with index" << index;
        if (!take(index)) {
            qCDebug(lcCapture) << "cancelled";
            continue;
        }
        return index;
    }
    return -1;
}

} // namespace DeviceSearch
