import Sorrelby

// Asks before a thing is marked done on the day and time it was dropped on (the model's
// pending completion, or a keeper's copy).
PendingConfirmation {
    objectName: "completionConfirmation"
    kind: DropConfirmationModel.Completion
}
