"""What the end-to-end tests share: the servers the program is shown in
(xserver, weston), the form's designed places (design), typing and reading
back (keyboard), what the picture must show (picture), driving the program in
an X server (driver), and the one way to wait (waiting).

The tests beside this package import it as it is, run as scripts from their
own folder.
"""
