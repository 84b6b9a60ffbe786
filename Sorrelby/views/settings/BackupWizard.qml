import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The backup wizard, a sheet of the settings window: signing in with an e-mail and a
// password or with a sign-in code, or creating an account with a code sent by e-mail,
// each step with its main button (Return), the failure line and "backup.cancel"
// (Escape). It opens while `presented`, starts afresh at each opening, closes itself
// once signed in, and is disabled while a request runs. The other-account question
// comes over it as an alert.
SheetFrame {
    id: wizard

    property bool presented: false
    readonly property BackupWizardState state: BackupWizardState {
        model: AppModel
        onDismissRequested: wizard.close()
    }
    readonly property int step: state.step

    signal dismissed()

    sheetWidth: 452
    padding: Theme.spacingPage

    onPresentedChanged: presented ? open() : close()
    onAboutToShow: state.open(false)
    onClosed: {
        state.hide()
        wizard.dismissed()
    }
    Component.onCompleted: if (presented) open()

    // The code field takes the keyboard when it comes up empty, on the next turn.
    onStepChanged: if (step === BackupWizardState.SigninCode) Qt.callLater(() => { if (signinField.text === "") signinField.forceActiveFocus() })
    onOpened: if (step === BackupWizardState.SigninCode) Qt.callLater(() => { if (signinField.text === "") signinField.forceActiveFocus() })

    // The main button of each step: its title, its action and its condition.
    readonly property var main: ({
        [BackupWizardState.Login]: { key: "backup.login.submit", run: () => state.logIn(), can: state.canLogIn },
        [BackupWizardState.SigninCode]: { key: "backup.signin.verify", run: () => state.verifySigninCode(), can: state.canVerifySignin },
        [BackupWizardState.SignupEmail]: { key: "backup.email.send", run: () => state.sendCode(), can: state.canSendCode },
        [BackupWizardState.SignupCode]: { key: "backup.code.verify", run: () => state.verifyCode(), can: state.canVerifyCode },
        [BackupWizardState.NewPassword]: { key: "backup.password.create", run: () => state.createAccount(), can: state.canCreateAccount },
        [BackupWizardState.ExistingPassword]: { key: "backup.login.submit", run: () => state.signInExisting(), can: state.canSignInExisting },
        [BackupWizardState.SignedIn]: { key: "", run: () => {}, can: false }
    })

    ColumnLayout {
        width: parent ? parent.width : implicitWidth
        spacing: Theme.spacingInset
        enabled: !wizard.state.isBusy

        // Header.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingHairline
            Text {
                readonly property font base: Theme.titleFont(20, "title2")
                objectName: "wizardTitle"
                Layout.fillWidth: true
                text: wizard.state.title
                textFormat: Text.PlainText
                color: Theme.label
                wrapMode: Text.WordWrap
                font.family: base.family
                font.pixelSize: base.pixelSize
                font.weight: Font.Black
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            StyledText {
                objectName: "stepCounter"
                visible: text !== ""
                text: wizard.state.counter
                color: Theme.secondaryLabel
            }
        }

        // The step.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingRelaxed

            // ---- Password sign-in ----
            ColumnLayout {
                objectName: "login"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.Login
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.login.intro")
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    objectName: "loginEmail"
                    placeholder: Texts.plain("backup.email.field")
                    text: wizard.state.email
                    onTextEdited: wizard.state.email = text
                    onSubmitted: wizard.state.logIn()
                }
                WizardField {
                    id: loginPassword
                    objectName: "loginPassword"
                    placeholder: Texts.plain("backup.login.password")
                    echoMode: TextInput.Password
                    text: wizard.state.password
                    onTextEdited: wizard.state.password = text
                    onSubmitted: wizard.state.logIn()
                }
                FirstThatFits {
                    Layout.fillWidth: true
                    Row {
                        spacing: Theme.spacingGroup
                        WizardLink { text: Texts.plain("backup.login.forgot"); onClicked: wizard.state.forgotPassword() }
                        WizardLink { text: Texts.plain("backup.signin.open"); onClicked: wizard.state.useSigninCode(true) }
                    }
                    Column {
                        spacing: Theme.spacingRelaxed
                        WizardLink { text: Texts.plain("backup.login.forgot"); onClicked: wizard.state.forgotPassword() }
                        WizardLink { text: Texts.plain("backup.signin.open"); onClicked: wizard.state.useSigninCode(true) }
                    }
                }
                FirstThatFits {
                    Layout.fillWidth: true
                    Row {
                        spacing: Theme.spacingSmall
                        StyledText { text: Texts.plain("backup.login.noAccount"); color: Theme.secondaryLabel }
                        WizardLink {
                            objectName: "openSignup"
                            text: Texts.plain("backup.signup.open")
                            onClicked: wizard.state.openSignup()
                        }
                    }
                    Column {
                        spacing: Theme.spacingTight
                        StyledText { text: Texts.plain("backup.login.noAccount"); color: Theme.secondaryLabel }
                        WizardLink { text: Texts.plain("backup.signup.open"); onClicked: wizard.state.openSignup() }
                    }
                }
            }

            // ---- Sign-in code ----
            ColumnLayout {
                objectName: "signinCode"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.SigninCode
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.signin.field")
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.signin.intro")
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    id: signinField
                    objectName: "signinField"
                    Layout.fillWidth: false
                    Layout.preferredWidth: 200
                    placeholder: Texts.plain("backup.signin.field")
                    font.family: "monospace"
                    font.pixelSize: Theme.font("title3").pixelSize
                    text: wizard.state.typedSignin
                    onTextEdited: wizard.state.typedSignin = text
                    onSubmitted: wizard.state.verifySigninCode()
                }
                WizardLink {
                    text: Texts.plain("backup.signin.email")
                    onClicked: wizard.state.useSigninCode(false)
                }
            }

            // ---- Sign-up: the e-mail ----
            ColumnLayout {
                objectName: "signupEmail"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.SignupEmail
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.email.title")
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.signup.intro")
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    objectName: "signupEmailField"
                    placeholder: Texts.plain("backup.email.field")
                    text: wizard.state.email
                    onTextEdited: wizard.state.email = text
                    onSubmitted: wizard.state.sendCode()
                }
            }

            // ---- Sign-up: the code ----
            ColumnLayout {
                objectName: "signupCode"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.SignupCode
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.email.title")
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    text: wizard.state.codeSentText
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    id: codeField
                    objectName: "codeField"
                    Layout.fillWidth: false
                    Layout.preferredWidth: 160
                    placeholder: Texts.plain("backup.code.field")
                    font.family: "monospace"
                    text: wizard.state.code
                    onTextEdited: wizard.state.code = text
                    onSubmitted: wizard.state.verifyCode()
                    // The filter may keep less than was typed: the field shows what it kept.
                    Connections {
                        target: wizard.state
                        function onCodeChanged() {
                            if (codeField.text !== wizard.state.code)
                                codeField.text = Qt.binding(() => wizard.state.code)
                        }
                    }
                }
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.code.spam")
                    textStyle: "callout"
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                FirstThatFits {
                    Layout.fillWidth: true
                    Row {
                        spacing: Theme.spacingGroup
                        WizardLink { text: Texts.plain("backup.code.otherAddress"); onClicked: wizard.state.useOtherAddress() }
                        WizardLink { text: Texts.plain("backup.code.resend"); onClicked: wizard.state.sendCode() }
                    }
                    Column {
                        spacing: Theme.spacingRelaxed
                        WizardLink { text: Texts.plain("backup.code.otherAddress"); onClicked: wizard.state.useOtherAddress() }
                        WizardLink { text: Texts.plain("backup.code.resend"); onClicked: wizard.state.sendCode() }
                    }
                }
            }

            // ---- Sign-up: a new password ----
            ColumnLayout {
                objectName: "newPassword"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.NewPassword
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.password.chooseTitle")
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    text: wizard.state.chooseIntroText
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    objectName: "newPasswordField"
                    placeholder: Texts.plain("backup.login.password")
                    echoMode: TextInput.Password
                    text: wizard.state.password
                    onTextEdited: wizard.state.password = text
                    onSubmitted: wizard.state.createAccount()
                }
                StyledSwitch {
                    objectName: "newsConsent"
                    text: Texts.plain("backup.newsConsent")
                    font: Theme.font("body")
                    checked: wizard.state.newsConsent
                    onToggled: wizard.state.newsConsent = checked
                    Accessible.name: text
                }
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.newsConsentHelp")
                    textStyle: "footnote"
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
            }

            // ---- Sign-up: the existing account's password ----
            ColumnLayout {
                objectName: "existingPassword"
                Layout.fillWidth: true
                visible: wizard.step === BackupWizardState.ExistingPassword
                spacing: Theme.spacingRelaxed
                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.password.existingTitle")
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    text: wizard.state.existingIntroText
                    wrapMode: Text.WordWrap
                }
                WizardField {
                    objectName: "existingPasswordField"
                    placeholder: Texts.plain("backup.login.password")
                    echoMode: TextInput.Password
                    text: wizard.state.password
                    onTextEdited: wizard.state.password = text
                    onSubmitted: wizard.state.signInExisting()
                }
                WizardLink {
                    text: Texts.plain("backup.login.forgot")
                    onClicked: wizard.state.forgotPassword()
                }
            }
        }

        // ---- Footer ----
        BackupLabel {
            objectName: "memoryOnly"
            Layout.fillWidth: true
            symbol: "exclamationmark.triangle"
            text: wizard.state.memoryOnlyWarning
            textStyle: "callout"
        }
        BackupLabel {
            objectName: "failureLine"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingTight
            symbol: "exclamationmark.triangle"
            text: wizard.state.failureText
            warning: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingTight
            Item { Layout.fillWidth: true }
            BusyIndicator {
                objectName: "busy"
                visible: wizard.state.isBusy
                running: visible
                implicitWidth: 18
                implicitHeight: 18
            }
            ActionButton {
                objectName: "cancel"
                answerRole: "cancel"
                text: Texts.plain("backup.cancel")
                onClicked: wizard.state.cancel()
            }
            ActionButton {
                objectName: "mainButton"
                visible: wizard.step !== BackupWizardState.SignedIn
                answerRole: "default"
                text: wizard.main[wizard.step].key === "" ? "" : Texts.plain(wizard.main[wizard.step].key)
                enabled: wizard.main[wizard.step].can
                onClicked: wizard.main[wizard.step].run()
            }
        }
    }

    Alert {
        id: otherAccount
        objectName: "otherAccountAlert"
        readonly property bool asked: wizard.state.asksOtherAccount
        title: Texts.plain("backup.otherAccount.title")
        message: wizard.state.otherAccountMessage
        buttons: [{ text: Texts.plain("backup.cancel"), role: "cancel" },
                  { text: Texts.plain("backup.otherAccount.empty"), role: "destructive" },
                  { text: Texts.plain("backup.otherAccount.keep"), role: "default" }]
        onAskedChanged: asked ? open() : close()
        onAnswered: (index) => index === 1 ? wizard.state.joinOtherAccountEmpty()
                                           : index === 2 ? wizard.state.joinOtherAccountKeepingBook()
                                                         : wizard.state.declineOtherAccount()
    }
}
