#pragma once

// The account the account journey signs in with, for the journey and for the road's
// test, whose stub of the cloud service knows it.
namespace CloudSignIn {

inline constexpr const char* phone = "13800138000";
inline constexpr const char* password = "Road-pass-2048";
// As the sidebar's card shows the account signed in.
inline constexpr const char* maskedPhone = "138****8000";

}  // namespace CloudSignIn
