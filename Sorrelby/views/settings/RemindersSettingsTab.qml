import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The reminders tab: which device reminds (this computer's switch, or the account's
// devices), the notice when this computer may not post notifications, the things'
// reminder time and summary, and the appointments' reminders.
SettingsForm {
    id: tab

    readonly property RemindersSettings settings: RemindersSettings {
        model: AppModel
        shown: tab.visible
    }

    preferredHeight: 600

    SettingsSection {
        footer: tab.settings.deviceFooter

        SettingsPicker {
            objectName: "device"
            visible: tab.settings.severalDevices
            label: Texts.plain("reminders.device")
            rows: tab.settings.devices
            value: tab.settings.reminderDevice
            onPicked: function(id) { tab.settings.chooseDevice(id) }
        }
        SettingsSwitch {
            objectName: "thisDevice"
            visible: !tab.settings.severalDevices
            label: Texts.plain("reminders.thisDevice")
            checked: tab.settings.notificationsEnabled
            onToggled: function(on) { tab.settings.notificationsEnabled = on }
        }
        StyledText {
            objectName: "denied"
            Layout.fillWidth: true
            visible: tab.settings.showsDenied
            text: Texts.plain("reminders.denied")
            color: Theme.coralText
            wrapMode: Text.WordWrap
        }
        // The desktop's own notification settings, where it has a page for them.
        StyledButton {
            objectName: "openNotificationSettings"
            visible: tab.settings.showsDenied && tab.settings.canOpenNotificationSettings
            text: Texts.plain("reminders.openSettings")
            Accessible.name: text
            onClicked: tab.settings.openNotificationSettings()
        }
    }

    SettingsSection {
        header: Texts.plain("reminders.things")
        footer: Texts.plain("reminders.thingsHelp")

        SettingsPicker {
            objectName: "time"
            label: Texts.plain("reminders.time")
            rows: tab.settings.timeOptions
            value: tab.settings.reminderTime
            onPicked: function(time) { tab.settings.setReminderTime(time) }
        }
        SettingsPicker {
            objectName: "digest"
            label: Texts.plain("reminders.digest")
            rows: tab.settings.digestOptions
            value: tab.settings.digest
            onPicked: function(frequency) { tab.settings.setDigest(frequency) }
        }
        SettingsPicker {
            visible: tab.settings.digestFrequency === RemindersSettings.Weekly
            label: Texts.plain("reminders.digestWeekday")
            rows: tab.settings.weekdayOptions
            value: String(tab.settings.weekday)
            onPicked: function(day) { tab.settings.setWeekday(Number(day)) }
        }
        SettingsPicker {
            visible: tab.settings.digestFrequency === RemindersSettings.Monthly
            label: Texts.plain("reminders.digestMonthday")
            rows: tab.settings.monthdayOptions
            value: String(tab.settings.monthday)
            onPicked: function(day) { tab.settings.setMonthday(Number(day)) }
        }
    }

    SettingsSection {
        header: Texts.plain("reminders.appointments")
        footer: Texts.plain("reminders.appointmentsHelp")

        SettingsSwitch {
            label: Texts.plain("reminders.dayBefore")
            checked: tab.settings.dayBefore
            onToggled: function(on) { tab.settings.setDayBefore(on) }
        }
        SettingsPicker {
            visible: tab.settings.dayBefore
            label: Texts.plain("reminders.dayBeforeTime")
            rows: tab.settings.dayBeforeOptions
            value: tab.settings.dayBeforeTime
            onPicked: function(time) { tab.settings.setDayBeforeTime(time) }
        }
        SettingsSwitch {
            label: Texts.plain("reminders.weekBefore")
            checked: tab.settings.weekBefore
            onToggled: function(on) { tab.settings.setWeekBefore(on) }
        }
    }
}
