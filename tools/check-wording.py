#!/usr/bin/env python3
"""Checks the wording of every translation as its readers expect it.

- Typography: French puts a no-break space before ":", "?", "!" and ";";
  Japanese and Chinese write their own full-width punctuation.
- Terms: Spain's Spanish, Taiwan's Chinese, and one word for one thing (the
  tool that copies a region is no "crop" or "cut"; a film that stopped is no
  paused one).
- The desktop entry and the software centre's entry carry a translated
  generic name, comment, summary and keywords in every language of the
  catalogues.

Prints each fault and exits 1 when there is one.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Words that the language's readers do not use, by language.
FOREIGN_TERMS = {
    'es': ['en vivo', 'computadora', 'celular'],
    'zh-tw': ['幻燈片', '視頻', '文件夾', '默認', '屏幕', '鼠標', '打印', '信息', '菜單', '軟件', '網絡', '用戶',
              '設置'],
}

# Words a text must not use, by source text and language.
WRONG_SENSE = {
    'Clip image': {'es': ['recort'], 'ja': ['切り取', 'トリミング'], 'zh-tw': ['擷取', '裁剪', '剪下'],
                   'fr': ['rogner', 'couper'], 'de': ['zuschneiden', 'ausschneiden']},
    'The film stopped: %1': {'de': ['angehalten'], 'fr': ['en pause'], 'es': ['pausa']},
}


def messages(path):
    """(context, source, [translations]) of every finished entry."""
    tree = ET.parse(path)
    for context in tree.getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            translation = message.find('translation')
            forms = [form.text or '' for form in translation.iter('numerusform')] or [translation.text or '']
            yield name, message.findtext('source'), forms


def technical(source):
    """File filters, addresses and commands keep ASCII punctuation."""
    return '*' in source or '%1)' in source or '://' in source or '@' in source


def typography(language, source, text):
    if technical(source):
        return []
    faults = []
    if language == 'fr':
        for match in re.finditer(r'(.)([:?!;])', text):
            if match.group(1) == ' ':
                faults.append('an ordinary space before "%s" (a no-break space belongs there)' % match.group(2))
            elif match.group(1) not in '\u00a0\u202f':
                faults.append('no space before "%s"' % match.group(2))
    elif language == 'ja':
        for mark in '?!':
            if mark in text:
                faults.append('a half-width "%s"' % mark)
    elif language == 'zh-tw':
        for mark in ':;,?!':
            if mark in text:
                faults.append('a half-width "%s"' % mark)
    return faults


def terms(language, source, text):
    lowered = text.lower()
    faults = ['"%s" is not the readers\' word' % word for word in FOREIGN_TERMS.get(language, []) if word in lowered]
    faults += ['"%s" says something else' % word
               for word in WRONG_SENSE.get(source, {}).get(language, []) if word in lowered]
    return faults


def one_word_for_one_thing(language, entries):
    """zh-tw: 擷取 (capture) names one thing only."""
    if language != 'zh-tw':
        return []
    sources = sorted({source for _, source, forms in entries for text in forms if '擷取' in text})
    return ['擷取 names more than one thing: %s' % ', '.join(sources)] if len(sources) > 1 else []


def desktop_languages(desktop, metainfo, languages):
    faults = []
    with open(desktop, encoding='utf-8') as file:
        keys = {line.split('=', 1)[0] for line in file if '=' in line}
    meta = ET.parse(metainfo).getroot()
    xml_lang = '{http://www.w3.org/XML/1998/namespace}lang'
    summaries = {element.get(xml_lang) for element in meta.iter('summary')}
    keywords = {element.get(xml_lang) for element in meta.iter('keyword')}
    for language in languages:
        code = language.split('-')[0] + ('_' + language.split('-')[1].upper() if '-' in language else '')
        for key in ('GenericName', 'Comment', 'Keywords'):
            if '%s[%s]' % (key, code) not in keys:
                faults.append('%s: no %s[%s]' % (os.path.basename(desktop), key, code))
        if code not in summaries:
            faults.append('%s: no summary in %s' % (os.path.basename(metainfo), code))
        if code not in keywords:
            faults.append('%s: no keywords in %s' % (os.path.basename(metainfo), code))
    return faults


def main():
    faults = []
    languages = []
    for path in sorted(glob.glob(os.path.join(ROOT, 'resources', 'translations', '*.ts'))):
        language = re.search(r'_([a-z]{2}(?:-[a-z]{2})?)\.ts$', path).group(1)
        languages.append(language)
        entries = list(messages(path))
        for context, source, forms in entries:
            for text in forms:
                for fault in typography(language, source, text) + terms(language, source, text):
                    faults.append('%s %s "%s" -> "%s": %s' % (language, context, source, text, fault))
        faults += ['%s: %s' % (language, fault) for fault in one_word_for_one_thing(language, entries)]
    faults += desktop_languages(os.path.join(ROOT, 'resources', 'dazuzeru-vovuva.desktop'),
                                os.path.join(ROOT, 'resources', 'dazuzeru-vovuva.metainfo.xml.in'), languages)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
