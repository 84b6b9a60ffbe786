#pragma once
// The model's interface state as the views compare it: the main screen, the agenda's
// span, the pile's tab and the toast's button, each case for case the model's own
// enumeration (AppModel::Screen, ...; UiState.cpp ties their order, so that one
// converts to the other as a number). QML reads them as UiState.Todo,
// UiState.Week, ...

#include <QObject>

namespace sorrelby {

namespace UiState {
Q_NAMESPACE
// AppModel::Screen.
enum Screen { Agenda, Todo, Contacts, News };
Q_ENUM_NS(Screen)
// AppModel::AgendaMode.
enum AgendaMode { Day, Week, Month, Year };
Q_ENUM_NS(AgendaMode)
// AppModel::PanelView.
enum PanelView { Done, ToPlace, Planned, Estimated };
Q_ENUM_NS(PanelView)
// AppModel::Toast::Button; NoButton also without a toast.
enum ToastButton { UndoButton, RedoButton, NoButton };
Q_ENUM_NS(ToastButton)
}  // namespace UiState

}  // namespace sorrelby
