import Sorrelby

// Asks before a thing is booked or planned where it was dropped (the model's pending
// place, or a keeper's copy).
PendingConfirmation {
    objectName: "placeConfirmation"
    kind: DropConfirmationModel.Place
}
