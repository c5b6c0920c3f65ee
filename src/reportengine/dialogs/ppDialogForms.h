// The engine dialogs this library offers, each for the abstract class the engine asks for; start-up hands
// them to the form-class registry, and shutdown takes them back by the same names.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TppForm;

using TppFormFactory = std::function<TppForm*(QWidget* owner)>;

void ForEachEngineDialogForm(const std::function<void(const QString& abstractClass, TppFormFactory)>& visit);
