import QtQuick
import Sorrelby

// Least form until "Views: the backup tab with its devices, status and mass-deletion
// question, the backup texts, and the offer card" lands: the place of the card that
// offers backup, first in the pile and the to-do list. Empty, taking no room.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
