#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Which of the machine's capture devices the program takes.
namespace DeviceSearch {

enum class Category { Camera, Microphone };

// Case-sensitive name tests. A camera's name contains "iCatchtek SPCA5310",
// "Dazuzeru Vovuva" or "USB"; a microphone is any device whose name names
// neither of the first two (the camera's own microphone is not taken).
bool accepts(Category category, const QString &name);

// Walks the devices in enumeration order and returns the index of the first
// one that passes the name test and that take(index) accepts (a camera must
// offer its register channel); -1 when none does. Writes one diagnostic line
// per device, "Done with index N" for a taken one and "cancelled" for a
// camera without a register channel.
int search(Category category, const QStringList &names, const std::function<bool(int index)> &take);

} // namespace DeviceSearch
