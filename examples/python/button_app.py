#!/usr/bin/python3
"""A small web app that answers /button?text=Hello with a button GIF.

Optional parameters: colr and back (colour names or $RRGGBB), size. Run it with
    flask --app button_app run
and open http://127.0.0.1:5000/button?text=Hello
"""

from flask import Flask, Response, abort, request

import quillon

app = Flask(__name__)
# One renderer for every request: it is shared by Flask's threads, which render in parallel.
renderer = quillon.Renderer()
MAX_TEXT = 200
SIZES = range(6, 73)


@app.get("/button")
def button():
    text = request.args.get("text", "")
    if not text or len(text) > MAX_TEXT:
        abort(400, description="text must hold 1 to %d characters" % MAX_TEXT)
    size = request.args.get("size", "14")
    if not size.isdigit() or int(size) not in SIZES:
        abort(400, description="size must be %d to %d points" % (SIZES.start, SIZES.stop - 1))
    keys = dict(colr=request.args.get("colr", "navy"), back=request.args.get("back", "$E0E0FF"),
                butn=True, bbrd=3, size=int(size), text=text)
    try:
        gif = renderer.render(**keys)
    except (quillon.OptionError, quillon.LimitError, ValueError) as error:
        abort(400, description=str(error))
    return Response(gif, mimetype="image/gif", headers={"Cache-Control": "public, max-age=86400"})


if __name__ == "__main__":
    app.run(threaded=True)
