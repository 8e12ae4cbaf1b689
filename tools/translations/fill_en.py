#!/usr/bin/env python3
"""Fills the English UI translation (translations/kelmo-r_EN.ts) from the table below.

Run the CMake target kelmo-r_lupdate first when captions change, then this script;
captions without an entry here stay unfinished and show in Russian.
"""
import html
import pathlib
import re
import sys

EN = {
    "&Прибор": "&Device", "&Режим": "&Mode", "&Сервис": "&Tools", "&Справка": "&Help", "&Файл": "&File",
    "Language": "Language", "Select language:": "Select language:", "© Орвек": "© Orvek",
    "Автоматически показывать список доступных файлов ПО": "Show the list of available firmware files automatically",
    "Банк слов голосового модуля": "Voice module word bank", "Версия:": "Version:",
    "Восстановить заводские настройки": "Restore factory settings", "Восстановление": "Restore",
    "Выберите подраздел из списка": "Choose a subsection from the list", "Вызов справки": "Help contents",
    "Выход": "Exit", "Голосовой модуль": "Voice module", "Действия с РПД": "Transmitter actions",
    "Действия с РПУ": "Receiver actions", "Демо": "Demo", "Журнал событий": "Event log",
    "Записать ПО": "Write firmware", "Записать в прибор": "Write to device",
    "Идет синхронизация с прибором. Пожалуйста подождите…": "Synchronizing with the device. Please wait…",
    "Модуль РПП": "RPP module", "Написать в службу поддержки": "Write to support",
    "Настройка прибора": "Device settings", "Настройка программы...": "Program settings...",
    "Настройки программы": "Program settings",
    "Настройки этой редакции радиоприемника изменить нельзя: программа может только заменить его программное обеспечение.":
        "The settings of this receiver edition cannot be changed; the program can only replace its firmware.",
    "Находится на стадии разработки": "Under development", "О программе": "About", "ОК": "OK",
    "Обновление ПО": "Firmware update", "Обновление ПО встроенных модулей (ВМ)": "Built-in module firmware update",
    "Обновление ПО прибора": "Device firmware update", "Онлайн": "Online", "Открыть файл": "Open a file",
    "Открыть файл ПО...": "Open firmware file...", "Открыть...": "Open...", "Отмена": "Cancel",
    "Панель инструментов": "Toolbar", "Папки программы": "Program folders",
    "Подключенный прибор не поддерживается программой. Программа переходит в режим \"Демо\"...":
        "The connected device is not supported by the program. The program switches to \"Demo\" mode...",
    "Пожалуйста, подождите...": "Please wait...", "Показать все": "Show all",
    "Программа смены ПО и настройки режимов работы приборов систем «Сарво ЗК М»":
        "Firmware update and configuration of the devices of the «Sarvo ZK M» systems",
    "Радиосеть": "Radio network", "Разорвать связь": "Disconnect", "Расположение файлов ПО:": "Firmware files folder:",
    "Расположение файлов отчетов журнала событий:": "Event-log reports folder:",
    "Расположение файлов пользовательских настроек:": "User configuration files folder:",
    "Расположение файлов резервных копий:": "Backup files folder:",
    "Режим работы по умолчанию: ": "Default mode: ", "Резервная копия": "Backup",
    "Сайт производителя": "Manufacturer's web site", "Система": "System",
    "Система загружаемая по умолчанию в режиме \"Демо\"": "System loaded by default in \"Demo\" mode",
    "Создание": "Create", "Сохранить в файл": "Save to a file", "Сохранить изменения": "Save changes",
    "Сохранить как...": "Save as...", "Справка": "Help", "Считать журнал событий": "Read event log",
    "Считать из прибора": "Read from device", "Установить связь": "Connect", "Ф&ильтр": "F&ilter",
    "Фильтр...": "Filter...", "Чтение журнала событий": "Reading the event log",
    "Чтение журнала событий в режиме настройки прибора": "Reading the event log in device settings mode",
    "Экспорт в Excel...": "Export to Excel...", "Экспорт в HTML...": "Export to HTML...",
    "Эта страница пока недоступна в данной версии программы.": "This page is not available in this version yet.",
}

def main() -> int:
    ts = pathlib.Path(__file__).resolve().parents[2] / "translations" / "kelmo-r_EN.ts"
    text = ts.read_text(encoding="utf-8")
    missing = []

    def fill(match: re.Match) -> str:
        source = html.unescape(match.group(1))
        if source not in EN:
            missing.append(source)
            return match.group(0)
        return f"<source>{match.group(1)}</source>\n        <translation>{html.escape(EN[source], quote=True)}</translation>"

    text = re.sub(r"<source>(.*?)</source>\s*<translation[^>]*>.*?</translation>", fill, text, flags=re.S)
    ts.write_text(text, encoding="utf-8")
    for m in missing:
        print("untranslated:", m, file=sys.stderr)
    return 0

if __name__ == "__main__":
    sys.exit(main())
