#!/usr/bin/env python3
"""Generates the text groups of the language root from their data files.

Input: a root file (the root class, its group fields in order and the stated totals) and one
data file per part of the groups (each group with its stated counts, its texts and its lists).
Output: one header per group field, one source per data file, a source for the fields whose
group has no data yet, and the root class with its registry of names.

The data is checked before anything is written; the tool fails (exit status 1, one line per
fault) on a stated count that differs from the data, a key read twice within one data file or
within one list, a reversed key run, a repeated name, a name the compiler would not take or
that the generated code reserves, and a group that the root does not hold.

Usage: textgen.py --root ROOT --out DIR [--check] DATA...
  --out DIR   writes DIR/localization/texts/...
  --check     checks only
"""

import argparse
import os
import re
import sys

# Names the generated classes use themselves, or that the C and C++ libraries take as macros.
RESERVED = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "final", "override", "import", "module",
    "NULL", "EOF", "TRUE", "FALSE", "errno", "assert", "stdin", "stdout", "stderr", "unix",
    "linux", "major", "minor", "makedev", "offsetof", "setjmp", "va_arg",
    # members of the group base class and of the root class
    "TextGroup", "ReadText", "ReadList", "TextList", "TextKeyRun", "TextGroupClass", "TextAccessor",
    "TextKind", "TextGroupField", "SimpleJson", "std",
}
ROOT_MEMBERS = {"listId", "initialize", "Parse", "Install", "IsLoaded", "GroupFields", "Root", "Reset"}

NAME = re.compile(r"^[A-Za-z\u0400-\u04FF][A-Za-z0-9_\u0400-\u04FF]*$")
KEY = re.compile(r"^id(0|[1-9][0-9]*)$")
RUN = re.compile(r"^id(0|[1-9][0-9]*)-id(0|[1-9][0-9]*)$")
MAX_KEY = 2**31 - 1


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, path, line, message):
        self.lines.append("%s:%d: error: %s" % (path, line, message))

    def __bool__(self):
        return bool(self.lines)


def check_name(faults, path, line, name, what):
    if not NAME.match(name):
        faults.add(path, line, "%s '%s' is not a name the generated code can use" % (what, name))
        return False
    if "__" in name:
        faults.add(path, line, "%s '%s' holds a double underscore" % (what, name))
        return False
    if name in RESERVED:
        faults.add(path, line, "%s '%s' is reserved" % (what, name))
        return False
    return True


def count_arg(faults, path, line, text, what):
    if not re.match(r"^(0|[1-9][0-9]*)$", text):
        faults.add(path, line, "%s '%s' is not a count" % (what, text))
        return None
    return int(text)


class Root:
    def __init__(self, path):
        self.path = path
        self.name = None
        self.stated = None  # (groups, accessors, texts, lists); the last three may be None
        self.fields = []  # (name, line)


class Group:
    def __init__(self, path, line, name, texts, lists):
        self.path = path
        self.line = line
        self.name = name
        self.field = name[1:]
        self.stated_texts = texts
        self.stated_lists = lists
        self.texts = []  # (name, key number, line)
        self.lists = []  # (name, [(first, last)], count, line)


def read_lines(path, faults):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().split("\n")
    except (OSError, UnicodeDecodeError) as error:
        faults.add(path, 0, "cannot read: %s" % error)
        return []


def parse_root(path, faults):
    root = Root(path)
    for number, raw in enumerate(read_lines(path, faults), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "root":
            if root.name is not None:
                faults.add(path, number, "a second root line")
                continue
            if len(words) not in (3, 6):
                faults.add(path, number, "root takes a name and 1 or 4 counts")
                continue
            if check_name(faults, path, number, words[1], "root"):
                root.name = words[1]
            counts = [count_arg(faults, path, number, w, "count") for w in words[2:]]
            root.stated = tuple(counts + [None] * (4 - len(counts)))
        elif words[0] == "field":
            if len(words) != 2:
                faults.add(path, number, "field takes one name")
                continue
            name = words[1]
            if not check_name(faults, path, number, name, "field"):
                continue
            if name in ROOT_MEMBERS:
                faults.add(path, number, "field '%s' is a member of the root class" % name)
            elif any(name == f for f, _ in root.fields):
                faults.add(path, number, "duplicate field name '%s'" % name)
            else:
                root.fields.append((name, number))
        else:
            faults.add(path, number, "unknown line '%s'" % words[0])
    if root.name is None:
        faults.add(path, 0, "no root line")
    elif root.stated[0] is not None and root.stated[0] != len(root.fields):
        faults.add(path, 0, "root states %d groups, lists %d" % (root.stated[0], len(root.fields)))
    return root


def parse_key(faults, path, line, text):
    match = KEY.match(text)
    if not match or int(match.group(1)) > MAX_KEY:
        faults.add(path, line, "'%s' is not a key" % text)
        return None
    return int(match.group(1))


def parse_data(path, faults):
    groups = []
    group = None
    for number, raw in enumerate(read_lines(path, faults), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        kind = words[0]
        if kind == "group":
            if len(words) != 4:
                faults.add(path, number, "group takes a name, a text count and a list count")
                group = None
                continue
            name = words[1]
            texts = count_arg(faults, path, number, words[2], "text count")
            lists = count_arg(faults, path, number, words[3], "list count")
            group = None
            if check_name(faults, path, number, name, "group"):
                if not name.startswith("X") or len(name) < 2:
                    faults.add(path, number, "group '%s' does not begin with X" % name)
                else:
                    group = Group(path, number, name, texts, lists)
                    groups.append(group)
            continue
        if group is None:
            faults.add(path, number, "'%s' outside a group" % kind)
            continue
        if kind == "text":
            if len(words) != 3:
                faults.add(path, number, "text takes a name and a key")
                continue
            key = parse_key(faults, path, number, words[2])
            if check_name(faults, path, number, words[1], "text") and key is not None:
                group.texts.append((words[1], key, number))
        elif kind == "list":
            if len(words) < 4:
                faults.add(path, number, "list takes a name, a count and its keys")
                continue
            count = count_arg(faults, path, number, words[2], "element count")
            runs = []
            for item in words[3:]:
                run = RUN.match(item)
                if run:
                    first, last = int(run.group(1)), int(run.group(2))
                    if last > MAX_KEY:
                        faults.add(path, number, "'%s' is not a key run" % item)
                    elif last < first:
                        faults.add(path, number, "reversed key run '%s' in list '%s'" % (item, words[1]))
                    else:
                        runs.append((first, last))
                else:
                    key = parse_key(faults, path, number, item)
                    if key is not None:
                        runs.append((key, key))
            if check_name(faults, path, number, words[1], "list") and count is not None:
                group.lists.append((words[1], runs, count, number))
        else:
            faults.add(path, number, "unknown line '%s'" % kind)
    return groups


def check_groups(groups_by_file, root, faults):
    fields = {name for name, _ in root.fields}
    seen = {}
    for path, groups in groups_by_file:
        owner = {}  # key -> (group, accessor, line), for one data file
        for group in groups:
            if group.name in seen:
                faults.add(path, group.line, "duplicate group name '%s' (also %s)" % (group.name, seen[group.name]))
                continue
            seen[group.name] = "%s:%d" % (path, group.line)
            if group.field not in fields:
                faults.add(path, group.line, "group '%s' has no field '%s' in the root" % (group.name, group.field))
            if group.stated_texts is not None and group.stated_texts != len(group.texts):
                faults.add(path, group.line, "group '%s' states %d texts, has %d" % (group.name, group.stated_texts, len(group.texts)))
            if group.stated_lists is not None and group.stated_lists != len(group.lists):
                faults.add(path, group.line, "group '%s' states %d lists, has %d" % (group.name, group.stated_lists, len(group.lists)))
            names = {}
            accessors = [(n, [(k, k)], None, l) for n, k, l in group.texts] + list(group.lists)
            for name, runs, count, line in accessors:
                if name in names:
                    faults.add(path, line, "duplicate name '%s' in group '%s' (also line %d)" % (name, group.name, names[name]))
                    continue
                names[name] = line
                if name == group.name:
                    faults.add(path, line, "accessor '%s' has its group's name" % name)
                total = sum(last - first + 1 for first, last in runs)
                if count is not None and count != total:
                    faults.add(path, line, "list '%s' states %d elements, its keys give %d" % (name, count, total))
                for first, last in runs:
                    if last - first > 100000:
                        faults.add(path, line, "key run id%d-id%d is longer than any list" % (first, last))
                        break
                    for key in range(first, last + 1):
                        if key in owner:
                            g, a, l = owner[key]
                            where = "twice in list '%s'" % name if (g, a) == (group.name, name) else "also read by %s.%s (line %d)" % (g, a, l)
                            faults.add(path, line, "repeated key 'id%d': %s" % (key, where))
                        else:
                            owner[key] = (group.name, name, line)


def check_totals(root, groups, faults):
    by_field = {g.field: g for g in groups}
    if any(name not in by_field for name, _ in root.fields):
        return  # the totals hold for the complete root only
    _, accessors, texts, lists = root.stated
    have_texts = sum(len(g.texts) for g in groups)
    have_lists = sum(len(g.lists) for g in groups)
    if texts is not None and texts != have_texts:
        faults.add(root.path, 0, "root states %d texts, the groups have %d" % (texts, have_texts))
    if lists is not None and lists != have_lists:
        faults.add(root.path, 0, "root states %d lists, the groups have %d" % (lists, have_lists))
    if accessors is not None and accessors != have_texts + have_lists:
        faults.add(root.path, 0, "root states %d accessors, the groups have %d" % (accessors, have_texts + have_lists))


# ---------------------------------------------------------------------------------------------
# Output

def utf8_key(name):
    return name.encode("utf-8")


def banner(source):
    return "// Generated by tools/textgen/textgen.py from %s; do not edit.\n" % source


def group_header(group, class_name, source):
    texts = group.texts if group else []
    lists = group.lists if group else []
    out = [banner(source), "#pragma once\n\n",
           "#include <optional>\n#include <string>\n#include <utility>\n\n",
           '#include "localization/TextGroup.h"\n#include "localization/TextList.h"\n\n']
    out.append("class %s : public TextGroup\n{\npublic:\n" % class_name)
    out.append("    explicit %s(SimpleJson::JSONNodePtr document) : TextGroup(std::move(document), %d) {}\n"
               % (class_name, len(lists)))
    if texts:
        out.append("\n")
        for name, _, _ in texts:
            out.append("    std::optional<std::string> %s() const;\n" % name)
    if lists:
        out.append("\n")
        for name, _, _, _ in lists:
            out.append("    TextList %s() const;\n" % name)
    out.append("};\n\nnamespace TextGroupTables\n{\nextern const TextGroupClass %s;\n}\n" % class_name)
    return "".join(out)


def group_source_part(group, class_name, root_name, key_names):
    out = []
    for name, key, _ in group.texts:
        out.append("std::optional<std::string> %s::%s() const\n{\n    return TextGroup::ReadText(%s::listId, \"id%d\");\n}\n\n"
                   % (class_name, name, root_name, key))
    for index, (name, runs, count, _) in enumerate(group.lists):
        out.append("TextList %s::%s() const\n{\n    return TextGroup::ReadList(%d, %s, %d);\n}\n\n"
                   % (class_name, name, index, key_names[(class_name, name)], count))
    return "".join(out)


def accessor_table(group, class_name, key_names=None):
    texts = group.texts if group else []
    lists = group.lists if group else []
    entries = [(n, 'TextKind::Text, "id%d", {}, 0, 0' % k) for n, k, _ in texts]
    entries += [(n, "TextKind::List, {}, %s, %d, %d" % (key_names[(class_name, n)], c, i)) for i, (n, _, c, _) in enumerate(lists)]
    entries.sort(key=lambda e: utf8_key(e[0]))
    if not entries:
        return "const TextGroupClass %s{\"%s\", {}};\n\n" % (class_name, class_name)
    out = ["constexpr TextAccessor %sAccessors[] = {\n" % class_name]
    for name, rest in entries:
        out.append("    {\"%s\", %s},\n" % (name, rest))
    out.append("};\nconst TextGroupClass %s{\"%s\", %sAccessors};\n\n" % (class_name, class_name, class_name))
    return "".join(out)


def data_source(groups, root_name, source, include_root):
    out = [banner(source), "#include <optional>\n#include <string>\n\n",
           '#include "localization/TextRegistry.h"\n#include "localization/texts/%s.h"\n' % include_root]
    for group in groups:
        out.append('#include "localization/texts/%s.h"\n' % group.name)
    key_names = {}
    out.append("\nnamespace\n{\n")
    for group in groups:
        for name, runs, count, _ in group.lists:
            key_names[(group.name, name)] = "Keys%d" % len(key_names)
            keys = ", ".join("{%d, %d}" % run for run in runs)
            out.append("// %s.%s\nconstexpr TextKeyRun %s[] = {%s};\n" % (group.name, name, key_names[(group.name, name)], keys))
    out.append("}  // namespace\n\n")
    for group in groups:
        out.append(group_source_part(group, group.name, root_name, key_names))
    out.append("namespace TextGroupTables\n{\n")
    for group in groups:
        out.append(accessor_table(group, group.name, key_names))
    out.append("}  // namespace TextGroupTables\n")
    return "".join(out)


def pending_source(names, source):
    out = [banner(source), '#include "localization/TextRegistry.h"\n']
    for name in names:
        out.append('#include "localization/texts/%s.h"\n' % name)
    out.append("\nnamespace TextGroupTables\n{\n")
    for name in names:
        out.append(accessor_table(None, name))
    out.append("}  // namespace TextGroupTables\n")
    return "".join(out)


def root_header(root, source):
    name = root.name
    out = [banner(source), "#pragma once\n\n",
           "#include <memory>\n#include <span>\n#include <string>\n#include <string_view>\n\n",
           '#include "localization/TextRegistry.h"\n#include "net/JSONNode.h"\n\n']
    for field, _ in root.fields:
        out.append("class X%s;\n" % field)
    out.append("\n// One language file, parsed: its document and a new object of every text group over it.\n")
    out.append("struct %sTexts\n{\n    SimpleJson::JSONNodePtr listId;\n" % name)
    for field, _ in root.fields:
        out.append("    std::shared_ptr<X%s> %s;\n" % (field, field))
    out.append("};\n\n")
    out.append("""// The root of the localized texts: the document of the language in force and one object of each
// text group over it. Read and installed on the main thread only; a file is parsed elsewhere into a
// %(n)sTexts of its own and installed whole, so readers never see half a language. Until a file is
// installed the groups stand over an empty document and every text is absent.
class %(n)s
{
public:
""" % {"n": name})
    for field, _ in root.fields:
        out.append("    static std::shared_ptr<X%s> %s;\n" % (field, field))
    out.append("""
    // The document in force: the scalar texts read it at every call.
    static SimpleJson::JSONNodePtr listId;

    // Parses and installs a language file. A text that is no language file (empty, not UTF-8, not
    // JSON, not an object) is logged and leaves the texts in force as they are; false then.
    static bool initialize(std::string_view content);
    // The parsing half, for any thread: the new texts, or null with the reason in `error`.
    static std::shared_ptr<%(n)sTexts> Parse(std::string_view content, std::string& error);
    // The installing half: the document and every group field are replaced together.
    static void Install(const %(n)sTexts& texts);
    // True once a language file has been installed.
    static bool IsLoaded();
    // The group fields by name, in byte order of their names.
    static std::span<const TextGroupField> GroupFields();
    // The fields and the document, for the lookups by name.
    static TextRoot Root();
    // Groups over an empty document, as at start.
    static void Reset();
};
""" % {"n": name})
    return "".join(out)


def root_source(root, source):
    name = root.name
    fields = [f for f, _ in root.fields]
    out = [banner(source), '#include "localization/texts/%s.h"\n\n' % name,
           "#include <utility>\n\n",
           '#include "localization/LanguageDocument.h"\n#include "net/JSONClass.h"\n'
           '#include "platform/core/StaticState.h"\n#include "platform/engine/Log.h"\n']
    for field in fields:
        out.append('#include "localization/texts/X%s.h"\n' % field)
    out.append("\n")
    for field in fields:
        out.append("std::shared_ptr<X%s> %s::%s;\n" % (field, name, field))
    out.append("SimpleJson::JSONNodePtr %s::listId;\n\n" % name)
    out.append("namespace\n{\nbool loaded = false;\n\n")
    out.append("std::shared_ptr<%sTexts> Make(SimpleJson::JSONNodePtr document)\n{\n" % name)
    out.append("    auto texts = std::make_shared<%sTexts>();\n" % name)
    for field in fields:
        out.append("    texts->%s = std::make_shared<X%s>(document);\n" % (field, field))
    out.append("    texts->listId = std::move(document);\n    return texts;\n}\n\n")
    out.append("const TextGroupField fields[] = {\n")
    for field in sorted(fields, key=utf8_key):
        out.append("    {\"%s\", &TextGroupTables::X%s, [] { return static_cast<const TextGroup*>(%s::%s.get()); }},\n"
                   % (field, field, name, field))
    out.append("};\n\n")
    out.append("const bool initialized = (%s::Reset(), true);\n" % name)
    out.append("STATIC_STATE_RESET(%s, [] { %s::Reset(); });\n}  // namespace\n\n" % (name, name))
    out.append("""bool %(n)s::initialize(std::string_view content)
{
    std::string error;
    auto texts = Parse(content, error);
    if (!texts)
    {
        Engine::Log::Error("Language: " + error + "; the texts in use are kept");
        return false;
    }
    Install(*texts);
    return true;
}

std::shared_ptr<%(n)sTexts> %(n)s::Parse(std::string_view content, std::string& error)
{
    auto document = LanguageDocument::Parse(content, error);
    if (!document)
        return nullptr;
    return Make(std::move(document));
}

void %(n)s::Install(const %(n)sTexts& texts)
{
    listId = texts.listId;
""" % {"n": name})
    for field in fields:
        out.append("    %s = texts.%s;\n" % (field, field))
    out.append("""    loaded = true;
}

bool %(n)s::IsLoaded()
{
    return loaded;
}

std::span<const TextGroupField> %(n)s::GroupFields()
{
    return fields;
}

TextRoot %(n)s::Root()
{
    return TextRoot{fields, &listId};
}

void %(n)s::Reset()
{
    Install(*Make(std::make_shared<SimpleJson::JSONClass>()));
    loaded = false;
}
""" % {"n": name})
    return "".join(out)


def write(path, text):
    # Always written: the build compares times, and an output older than its data would make the
    # generator run again at every build.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


def main(argv):
    parser = argparse.ArgumentParser(description="Generates the text groups of the language root.")
    parser.add_argument("--root", required=True)
    parser.add_argument("--out")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("data", nargs="*")
    args = parser.parse_args(argv)
    if not args.check and not args.out:
        parser.error("--out is needed unless --check is given")

    faults = Faults()
    root = parse_root(args.root, faults)
    groups_by_file = [(path, parse_data(path, faults)) for path in args.data]
    check_groups(groups_by_file, root, faults)
    all_groups = [g for _, groups in groups_by_file for g in groups]
    check_totals(root, all_groups, faults)
    if faults:
        for line in faults.lines:
            print(line, file=sys.stderr)
        return 1
    if args.check:
        return 0

    texts_dir = os.path.join(args.out, "localization", "texts")
    order = {field: index for index, (field, _) in enumerate(root.fields)}
    by_field = {g.field: g for g in all_groups}
    for field, _ in root.fields:
        group = by_field.get(field)
        source = os.path.basename(group.path) if group else os.path.basename(args.root)
        write(os.path.join(texts_dir, "X%s.h" % field), group_header(group, "X" + field, source))
    for path, groups in groups_by_file:
        groups = sorted(groups, key=lambda g: order[g.field])
        stem = os.path.splitext(os.path.basename(path))[0]
        write(os.path.join(texts_dir, "%s.cpp" % stem),
                         data_source(groups, root.name, os.path.basename(path), root.name))
    pending = ["X" + f for f, _ in root.fields if f not in by_field]
    write(os.path.join(texts_dir, "%sPending.cpp" % root.name), pending_source(pending, os.path.basename(args.root)))
    write(os.path.join(texts_dir, "%s.h" % root.name), root_header(root, os.path.basename(args.root)))
    write(os.path.join(texts_dir, "%s.cpp" % root.name), root_source(root, os.path.basename(args.root)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
