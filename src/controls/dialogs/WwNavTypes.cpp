// Names of the navigator's button styles.
#include "controls/dialogs/WwNavTypes.h"

#include <QMetaEnum>

QString NavButtonStyleName(TwwNavButtonStyle style) {
    const char* key = QMetaEnum::fromType<TwwNavButtonStyle>().valueToKey(style);
    return key ? QString::fromLatin1(key).mid(3) : QString();
}
