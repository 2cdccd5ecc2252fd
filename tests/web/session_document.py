"""What the games API expects of a session document, as the desktop's tests check it
(tests/kit_analytics/SessionDocument.h): member names in this order, of these JSON types."""

APP = [("device_key", "text"), ("device_platform", "int"), ("device_advertising_id", "text"),
       ("device_model", "text"), ("device_os_version", "text"), ("device_memory_size", "int"),
       ("device_processor_count", "int"), ("device_processor_frequency", "int"), ("device_processor_type", "text"),
       ("game_key", "text"), ("game_version", "text"), ("game_ab_testing", "text"),
       ("sdk_version", "text"), ("session", "object?")]
SESSION = [("key", "text"), ("is_first", "bool"), ("is_consent_flow_shown", "bool"),
           ("consent_flow_status", "int"), ("nb_start", "int"), ("nb_win", "int"),
           ("nb_lose", "int"), ("playtime", "int"), ("time_load", "int"),
           ("time_no_ads", "int"), ("time_ads", "int"), ("fps", "int"),
           ("fps_no_ads", "int"), ("fps_ads", "int"), ("app_tracking_status", "text"),
           ("push_notif_status", "text"), ("tenjin", "object?"), ("bundleID", "text"),
           ("mmp", "text"), ("mediation", "text"), ("installerName", "text"),
           ("subplatform", "text"), ("events", "object"), ("games", "array"),
           ("ads_interstitial", "array"), ("ads_rewarded", "array"), ("ads_banner", "array"),
           ("ads_inapp", "array")]
GAME = [("level", "int"), ("data", "text"), ("status", "text"), ("playtime", "int")]
AD = [("revenue", "number"), ("country_code", "text?"), ("currency", "text?"), ("network_name", "text?"),
      ("ad_unit_id", "text?"), ("network_placement", "text?"), ("placement", "text?"), ("creative_id", "text?")]
ATTRIBUTION = [("is_init", "bool"), ("advertising_id", "text?"), ("ad_network", "text?"),
               ("campaign_id", "text?"), ("campaign_name", "text?"), ("site_id", "text?"),
               ("referrer", "text?"), ("deferred_deeplink_url", "text?"), ("clicked_tenjin_link", "bool"),
               ("is_first_session", "bool")]


def has_type(value, kind):
    if kind.endswith("?"):
        if value is None:
            return True
        kind = kind[:-1]
    return {
        "text": lambda v: isinstance(v, str),
        "int": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
        "bool": lambda v: isinstance(v, bool),
        "object": lambda v: isinstance(v, dict),
        "array": lambda v: isinstance(v, list),
    }[kind](value)


def members(test, obj, expected, where):
    test.assertIsInstance(obj, dict, where)
    test.assertEqual(list(obj.keys()), [name for name, _ in expected], where)
    for name, kind in expected:
        test.assertTrue(has_type(obj[name], kind), f"{where}.{name} should be {kind}: {obj[name]!r}")


def check(test, document):
    members(test, document, APP, "document")
    session = document.get("session")
    if session is None:
        return
    members(test, session, SESSION, "session")
    if isinstance(session.get("tenjin"), dict):
        members(test, session["tenjin"], ATTRIBUTION, "tenjin")
    for game in session["games"]:
        members(test, game, GAME, "game")
    for kind in ("ads_interstitial", "ads_rewarded", "ads_banner", "ads_inapp"):
        for ad in session[kind]:
            members(test, ad, AD, kind)
    for name, count in session["events"].items():
        test.assertTrue(has_type(count, "int"), f"event {name}")
