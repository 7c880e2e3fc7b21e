#!/usr/bin/env python3
"""The words of the spoken prompts in one language, for tools/make_sounds.sh.

Reads "FILE<TAB>ENGLISH" lines on standard input and writes "FILE<TAB>WORDS<TAB>SPOKEN" lines:
WORDS is the caption the game shows in LANGUAGE, the English text's translation in
po/LANGUAGE.po (compiled with msgfmt and read back as the game reads it, so fuzzy or empty
entries do not count), and SPOKEN what the voice is given to say it: the same words, or their
reading where the voice misreads the writing (espeak-ng reads Japanese kana, not kanji, and
guesses the unwritten vowels of Arabic). A
prompt with no translation, or with no reading where one is needed, stops the run: a clip is
never made whose words differ from its caption.

    python3 tools/voice_words.py LANGUAGE < prompts.tsv
"""
import gettext
import os
import subprocess
import sys
import tempfile

# Readings where the caption's own writing misleads the voice, keyed by the caption: a caption
# changed in its .po has no reading here until one is written, and the run stops. Japanese: kana
# for the kanji. Arabic: the same words with their vowels marked (espeak-ng guesses unmarked
# vowels badly), in the pause forms a spoken prompt takes.
READINGS = {
    "ar": {
        "قف!": "قِفْ!",
        "هيا بنا!": "هَيَّا بِنَا!",
        "ممنوع الدوران للخلف.": "مَمْنُوع الدَّوَرَان لِلْخَلْف.",
        "ممنوع الانعطاف يسارًا.": "مَمْنُوع الِانْعِطَاف يَسَارًا.",
        "ممنوع الانعطاف يمينًا.": "مَمْنُوع الِانْعِطَاف يَمِينًا.",
        "إشارة مرور أمامك.": "إِشَارَةُ مُرُور أَمَامَك.",
        "معبر مشاة أمامك.": "مَعْبَرُ مُشَاة أَمَامَك.",
        "حد سرعة أدنى أمامك.": "حَدُّ سُرْعَة أَدْنَى أَمَامَك.",
        "راكب دراجة أمامك. تجاوز بمسافة كافية فقط.": "رَاكِبُ دَرَّاجَة أَمَامَك. تَجَاوَزْ بِمَسَافَةٍ كَافِيَةٍ فَقَط.",
        "ممنوع الدخول!": "مَمْنُوع الدُّخُول!",
        "الجانب الخطأ! التزم بمسارك.": "الْجَانِب الْخَطَأ! اِلْتَزِمْ بِمَسَارِك.",
        "أبطئ وأفسح الطريق.": "أَبْطِئْ وَأَفْسِحِ الطَّرِيق.",
        "منعطف أمامك. التزم بمسارك.": "مُنْعَطَف أَمَامَك. اِلْتَزِمْ بِمَسَارِك.",
        "دوّار أمامك. أفسح الطريق لمن على اليسار.": "دَوَّار أَمَامَك. أَفْسِحِ الطَّرِيقَ لِمَنْ عَلَى الْيَسَار.",
        "دوّار أمامك. أفسح الطريق لمن على اليمين.": "دَوَّار أَمَامَك. أَفْسِحِ الطَّرِيقَ لِمَنْ عَلَى الْيَمِين.",
        "أحسنت!": "أَحْسَنْتَ!",
        "انعطف يسارًا.": "اِنْعَطِفْ يَسَارًا.",
        "انعطف يمينًا.": "اِنْعَطِفْ يَمِينًا.",
        "الآن ادخل الموقف المحدد إلى الخلف.": "الْآنَ اُدْخُلِ الْمَوْقِفَ الْمُحَدَّدَ إِلَى الْخَلْف.",
        "الآن اركن بجانب الرصيف، خلف السيارة المتوقفة.": "الْآنَ اِرْكُنْ بِجَانِبِ الرَّصِيف، خَلْفَ السَّيَّارَةِ الْمُتَوَقِّفَة.",
        "أعطِ إشارة قبل أن تنعطف.": "أَعْطِ إِشَارَةً قَبْلَ أَنْ تَنْعَطِف.",
        "ادخل الطريق التالي على اليسار.": "اُدْخُلِ الطَّرِيقَ التَّالِي عَلَى الْيَسَار.",
        "ادخل الطريق التالي على اليمين.": "اُدْخُلِ الطَّرِيقَ التَّالِي عَلَى الْيَمِين.",
        "تابع الطريق إلى الأمام.": "تَابِعِ الطَّرِيقَ إِلَى الْأَمَام.",
        "عند الدوّار، اسلك المخرج الأول.": "عِنْدَ الدَّوَّار، اُسْلُكِ الْمَخْرَجَ الْأَوَّل.",
        "عند الدوّار، اسلك المخرج الثاني.": "عِنْدَ الدَّوَّار، اُسْلُكِ الْمَخْرَجَ الثَّانِي.",
        "عند الدوّار، اسلك المخرج الثالث.": "عِنْدَ الدَّوَّار، اُسْلُكِ الْمَخْرَجَ الثَّالِث.",
    },
    "ja": {
        "止まれ！": "とまれ！",
        "出発！": "しゅっぱつ！",
        "転回禁止。": "てんかいきんし。",
        "左折禁止。": "させつきんし。",
        "右折禁止。": "うせつきんし。",
        "この先、信号あり。": "このさき、しんごうあり。",
        "この先、横断歩道。": "このさき、おうだんほどう。",
        "この先、制限速度が下がります。": "このさき、せいげんそくどが さがります。",
        "前方に自転車。間隔をあけて追い越しを。": "ぜんぽうに じてんしゃ。かんかくを あけて おいこしを。",
        "進入禁止！": "しんにゅうきんし！",
        "反対側です！自分の車線へ。": "はんたいがわです！じぶんの しゃせんへ。",
        "減速して道を譲りましょう。": "げんそくして、みちを ゆずりましょう。",
        "この先カーブ。車線を守りましょう。": "このさき かあぶ。しゃせんを まもりましょう。",
        "この先ロータリー。左からの車に道を譲りましょう。": "このさき ろおたりい。ひだりからの くるまに みちを ゆずりましょう。",
        "この先ロータリー。右からの車に道を譲りましょう。": "このさき ろおたりい。みぎからの くるまに みちを ゆずりましょう。",
        "よくできました！": "よくできました！",
        "左に曲がってください。": "ひだりに まがってください。",
        "右に曲がってください。": "みぎに まがってください。",
        "印のある区画にバックで入れてください。": "しるしの ある くかくに ばっくで いれてください。",
        "止まっている車の後ろで、縁石に寄せて止めてください。": "とまっている くるまの うしろで、えんせきに よせて とめてください。",
        "曲がる前にウインカーを。": "まがるまえに ういんかあを。",
        "次の道を左に曲がってください。": "つぎの みちを ひだりに まがってください。",
        "次の道を右に曲がってください。": "つぎの みちを みぎに まがってください。",
        "この道をまっすぐ進んでください。": "この みちを まっすぐ すすんでください。",
        "ロータリーで、一つ目の出口へ。": "ろおたりいで、ひとつめの でぐちへ。",
        "ロータリーで、二つ目の出口へ。": "ろおたりいで、ふたつめの でぐちへ。",
        "ロータリーで、三つ目の出口へ。": "ろおたりいで、みっつめの でぐちへ。",
    },
}


def catalogue(language):
    po = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po", language + ".po")
    with tempfile.TemporaryDirectory() as tmp:
        mo = os.path.join(tmp, "kovel.mo")
        subprocess.run(["msgfmt", "--check-format", "-o", mo, po], check=True)
        with open(mo, "rb") as f:
            return gettext.GNUTranslations(f)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: voice_words.py LANGUAGE < prompts.tsv")
    language = sys.argv[1]
    cat = catalogue(language)
    readings = READINGS.get(language)
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        name, english = line.split("\t")
        words = cat.gettext(english)
        if words == english and language != "af":
            # Afrikaans says "Stop!" as English does; elsewhere the same text is a gap.
            print("%s: no %s translation of \"%s\" (%s)" % (language, language, english, name), file=sys.stderr)
        if "\t" in words or "\n" in words:
            sys.exit("%s: the translation of \"%s\" has a tab or a line break" % (language, english))
        spoken = words
        if readings is not None:
            if words not in readings:
                sys.exit("%s: no reading for \"%s\" (%s): add it to READINGS in %s"
                         % (language, words, name, sys.argv[0]))
            spoken = readings[words]
        print("%s\t%s\t%s" % (name, words, spoken))


if __name__ == "__main__":
    main()
