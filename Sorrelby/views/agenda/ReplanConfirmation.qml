import Sorrelby

// Asks before a completion is taken back and its thing planned on the later day its done
// item was dropped on (the model's pending replan).
PendingConfirmation {
    objectName: "replanConfirmation"
    kind: DropConfirmationModel.Replan
}
