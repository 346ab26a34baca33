"""Command-line arguments of the generator scripts: each takes its output paths as
optional positional arguments and answers --help, so that an option is never taken
for a path to write to."""

import argparse


def parser(description):
    """An argument parser whose description is the first paragraph of `description`."""
    text = (description or "").strip().split("\n\n")[0]
    return argparse.ArgumentParser(description=text)


def output_paths(description, outputs, argv=None):
    """Parses optional positional outputs, given as (name, default, help) triples."""
    p = parser(description)
    for name, default, help_text in outputs:
        p.add_argument(name, nargs="?", default=default, help="%s (default: %s)" % (help_text, default))
    return p.parse_args(argv)


def output_path(description, default, help_text="where to write", argv=None):
    """Parses one optional positional output path."""
    return output_paths(description, [("output", default, help_text)], argv).output
