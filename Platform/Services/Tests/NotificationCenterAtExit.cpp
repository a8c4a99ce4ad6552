// An observer that lets go of its registration only as the program ends, after exit has
// destroyed the statics made while main ran, as a thread that ends late would: the default
// centre must still be there. A sanitizer build reports a centre that is gone.
#include "NotificationCenter.h"

#include <QString>

using Platform::Notification;
using Platform::NotificationCenter;

namespace {

// Made before main, so ended after every static that main's work makes.
struct LateObserver
{
    ~LateObserver() { NotificationCenter::defaultCenter().removeObservers(this); }
} lateObserver;

} // namespace

int main()
{
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("Changed"), nullptr, [](const Notification&) {}, &lateObserver);
    return 0;
}
