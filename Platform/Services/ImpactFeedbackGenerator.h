#pragma once

#include "PlatformServicesExport.h"

namespace Platform {

// Stands for the platform's impact haptics. A desktop cannot tap the user's hand, so each
// impact is only counted, by style, and logged.
class PLATFORM_SERVICES_EXPORT ImpactFeedbackGenerator
{
public:
    enum class Style { light, medium, heavy };

    explicit ImpactFeedbackGenerator(Style style);

    void impactOccurred();

    // How many impacts of the style were played in this run.
    static int impactCount(Style style);

private:
    Style m_style;
};

} // namespace Platform
