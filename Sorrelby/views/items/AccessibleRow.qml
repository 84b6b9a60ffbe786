import QtQuick
import Sorrelby

// A row of its children, lined up by `alignment`; at the accessibility text sizes a
// leading-aligned column with the same spacing. The children stay the same items.
AccessibleRowLayout {
    stacked: Theme.isAccessibilitySize
}
