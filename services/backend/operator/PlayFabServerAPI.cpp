namespace PlayFab {}
