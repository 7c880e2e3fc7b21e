#!/usr/bin/env python3
"""Writes the pages the game ships in assets/pages/, which its link buttons open in the system
browser: a privacy note, the road rules of every lesson (from the lesson table of
tools/scenegen/lessons, so a card and its page never disagree), a page about the game (and rating it),
one on the studio's other games and one on its truck game.

    python3 tools/make_pages.py           # writes them
    python3 tools/make_pages.py --check   # exit 1 if a file differs from what would be written
"""
import html
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import lessons as lesson_table  # noqa: E402
from scenegen.base import ROOT  # noqa: E402

PAGES = os.path.join(ROOT, "assets", "pages")
STYLE = ("body{font-family:sans-serif;max-width:46em;margin:2em auto;padding:0 1em;line-height:1.5;color:#1a1d26}"
         "h1{color:#17306b}h2{color:#17306b;margin-top:1.6em}.rule{color:#8a3305}table{border-collapse:collapse}"
         "td,th{border:1px solid #c8ccd6;padding:.3em .6em;text-align:left;vertical-align:top}")


def page(title, body):
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n<h1>%s</h1>\n%s</body>\n</html>\n"
            % (html.escape(title), STYLE, html.escape(title), body))


def para(text):
    return "<p>%s</p>\n" % html.escape(text)


def privacy():
    kept = [
        ("Your progress", "which lessons are open, so the next one stays open"),
        ("Your profile", "the name you type (up to 16 characters), the picture, the flag and the boy or girl you "
                         "choose"),
        ("Your settings", "the control scheme, the music volume, the speed units and the traffic lights' face"),
        ("A usage log", "a line with the time each time the game starts"),
        ("Screenshots", "the pictures you take with F12"),
    ]
    rows = "".join("<tr><th>%s</th><td>%s</td></tr>\n" % (html.escape(a), html.escape(b)) for a, b in kept)
    body = (para("Kovel Driving School keeps a few things on this device so that your lessons carry on where you "
                 "left them. Nothing leaves the device: the game sends nothing over the network, and has no "
                 "account, no advertising network and no tracking.")
            + "<h2>What the game keeps</h2>\n<table>\n" + rows + "</table>\n"
            + "<h2>Where</h2>\n"
            + para("In your own data folder. On Linux that is ~/.local/share/Kovel/DrivingSchool/: settings.db "
                   "(progress, profile and settings), analytics.log (the usage log) and the screenshots.")
            + "<h2>Removing it</h2>\n"
            + para("Delete that folder, and the game starts afresh the next time, as on its first day."))
    return page("Privacy", body)


def road_rules():
    story = lesson_table.INSTRUCTIONS
    lessons = lesson_table.LESSONS
    body = para("What each lesson teaches: the task its card sets, and the rule of the road behind it.")
    body += "<h2>Lessons 1 to 10</h2>\n"
    for i, task in enumerate(story):
        body += "<h3>Lesson %d</h3>\n%s<p class=\"rule\">%s</p>\n" % (i + 1, para(task), html.escape(lessons[i][1]))
    body += "<h2>The second series, lessons 11 to 20</h2>\n"
    body += para("The same roads again, with something new on each.")
    for k, new in enumerate(lesson_table.SECOND_SERIES):
        body += "<h3>Lesson %d</h3>\n%s<p class=\"rule\">%s</p>\n" % (k + 11, para(new), html.escape(lessons[k][1]))
    return page("Road rules", body)


def about():
    body = (para("Kovel Driving School: twenty short lessons in the rules of the road (lanes, stop lines, give-way "
                 "junctions, traffic lights, bends, turns that are not allowed, roundabouts, one-way streets and "
                 "parking), then a free drive in traffic.")
            + para("Every lesson starts with a short drive that shows what to do, and a card with the rule. "
                   "The game runs on this device alone.")
            + "<h2>Rating the game, and our other games</h2>\n"
            + para("This copy of the game came without a store page. If you got it from a store, you can rate it "
                   "there, and find the studio's other games, such as its truck-driving game, beside it."))
    return page("About Kovel Driving School", body)


def more_games():
    body = (para("The studio's other games are found where this one came from: in the store you got it from, "
                 "beside this game's own page.")
            + para("This copy of the game came without a store, so there is no list to show here."))
    return page("More games", body)


def truck():
    body = (para("The studio's truck-driving game: long roads, heavy loads and tight yards to back into.")
            + para("This copy of the game came without a store page for it. If you got Kovel Driving School "
                   "from a store, look for the truck game beside it there."))
    return page("Truck game", body)


def pages():
    """Each link button's own page; the about page is Rate us's."""
    return {"privacy.html": privacy(), "road-rules.html": road_rules(), "about.html": about(),
            "more-games.html": more_games(), "truck.html": truck()}


def main(argv):
    check = "--check" in argv
    os.makedirs(PAGES, exist_ok=True)
    stale = []
    for name, text in pages().items():
        path = os.path.join(PAGES, name)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date:", ", ".join(stale), "(run tools/make_pages.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
