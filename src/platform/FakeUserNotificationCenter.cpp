/*
 * Counts or stores each request before calling its handler, so a handler already sees it recorded;
 * handlers may be empty.
 */
#include "platform/FakeUserNotificationCenter.h"

void FakeUserNotificationCenter::requestAuthorization(AuthorizationHandler handler)
{
    ++authorizationRequests;
    if (handler)
        handler(grantsAuthorization);
}

void FakeUserNotificationCenter::add(const UserNotificationRequest& request, CompletionHandler handler)
{
    added << request;
    if (handler)
        handler(addError);
}
