import Sorrelby

// Asks before a thing or a completion is moved where it was dropped (the model's
// pending move, or a keeper's copy).
PendingConfirmation {
    objectName: "moveConfirmation"
    kind: DropConfirmationModel.Move
}
