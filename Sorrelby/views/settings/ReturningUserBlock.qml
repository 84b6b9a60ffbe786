import QtQuick
import Sorrelby

// Least form until "Views: the backup tab with its devices, status and mass-deletion
// question, the backup texts, and the offer card" lands: the place of the way back to
// backup for a returning user, under the empty pile and the empty to-do list.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
