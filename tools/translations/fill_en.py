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
    'Справка - Kelmo-R': 'Help - Kelmo-R',
    'Назад': 'Back',
    'Вперёд': 'Forward',
    'Содержание': 'Contents',
    'Очистить журнал событий прибора? Записи журнала будут удалены без возможности восстановления.':
        "Clear the device's event log? Its records will be deleted for good.",
    'Журнал событий прибора очищен.': "The device's event log was cleared.",
    'Настройки не записаны: конфигурация в памяти программы не считана из этого прибора или не подходит ему. '
    'Считайте настройки из прибора или откройте файл его версии.':
        'The settings were not written: the configuration in the program was not read from this device or does not '
        "fit it. Read the settings from the device or open a file of its version.",
    'Считать настройки из прибора': 'Read the settings from the device',
    'Записать настройки в прибор': 'Write the settings to the device',
    'Тип прибора': 'Device type',
    'Тип встроенного модуля': 'Built-in module type',
    'Версия ПО': 'Firmware version',
    'Версия банка слов': 'Word bank version',
    'Дополнительная информация': 'Additional information',
    'Имя файла': 'File name',
    'Размер (байт)': 'Size (bytes)',
    'Дата создания': 'Created',
    'Путь': 'Path',
    'Выбрать все': 'Select all',
    'Очистить все': 'Clear all',
    'Инвертировать': 'Invert',
    'Сохранить файл настроек': 'Save settings file',
    'Файлы настроек(*.rcfg)': 'Settings files(*.rcfg)',
    'Файлы настроек текстовые (*.tcfg)': 'Settings files, text (*.tcfg)',
    'Файлы настроек XML(*.xcfg)': 'Settings files XML(*.xcfg)',
    'Открыть файл настроек': 'Open settings file',
    'Файлы настроек(*.cfg1 *.tcfg)': 'Settings files(*.cfg1 *.tcfg)',
    'Файлы настроек(*.cfg)': 'Settings files(*.cfg)',
    'Настройки не изменятся.': 'No setting will change.',
    'Изменятся настройки:': 'These settings will change:',
    'Пароль пользователя': 'User password',
    'Пароль инженера': 'Engineer password',
    'Сброс пароля инженера': 'Engineer password reset',
    'Разрешен': 'Allowed',
    'Запрещен': 'Forbidden',
    'Встроенный звук': 'Built-in sounder',
    'Включен': 'On',
    'Выключен': 'Off',
    'Только тревога': 'Alarm only',
    'Подсветка индикатора': 'Display backlight',
    'Включена': 'On',
    'Выключена': 'Off',
    'Автомат.': 'Automatic',
    'Длительность внешнего звука': 'External sounder duration',
    '(0c-254c)': '(0s-254s)',
    'Режим дисплея': 'Display mode',
    'Событие': 'Event',
    'Раздел-буква': 'Partition-letter',
    'Раздел-символ': 'Partition-symbol',
    'Запоминать состояние всех разделов': 'Remember the state of all partitions',
    'МИП/Внеш.ИП': 'PSM/Ext. PSU',
    'Внешний ИП': 'External PSU',
    'МИП': 'PSM',
    'Сеть: порог восстановления, В': 'Mains: restore threshold, V',
    'Сеть: порог неисправности, В': 'Mains: fault threshold, V',
    'Задержка события перехода на резерв, мин': 'Delay of the switch-to-battery event, min',
    'Аккумулятор: порог восстановления, В': 'Battery: restore threshold, V',
    'Аккумулятор: порог неисправности, В': 'Battery: fault threshold, V',
    'Пароль администратора': 'Administrator password',
    'Скорость обмена с приборами': 'Exchange speed with devices',
    'Вскрытие пульт :': 'Panel tamper:',
    'Вскрытие РПД:': 'Transmitter tamper:',
    'Вскрытие РПУ:': 'Receiver tamper:',
    'Нет связи с  РПД:': 'No link with transmitter:',
    'Блокирование РК:': 'Radio channel jamming:',
    'Нет связи с  РПУ:': 'No link with receiver:',
    'Нет связи с МР:': 'No link with relay module:',
    'Статус  извещений': 'Notice status',
    'неисправность': 'fault',
    'тревога': 'alarm',
    'Выкл.': 'Off',
    'Вкл.': 'On',
    'Телефонный коммуникатор': 'Telephone communicator',
    '(PSTN Модем)': '(PSTN modem)',
    'GSM коммуникатор': 'GSM communicator',
    'Пульт контроля и управления': 'Control keypad',
    'Включить расширенный протокол LIN для РПУ:': 'Extended LIN protocol for receivers:',
    'РПУ %1': 'Receiver %1',
    'Очистить журнал событий': 'Clear the event log',
    'Тревога': 'Alarm',
    'Пожар': 'Fire',
    'Пожарная опасность': 'Fire danger',
    'Взят/Снят': 'Armed/Disarmed',
    'Тревога - неисправность в системе': 'Alarm - system fault',
    'Тревога - неисправность в разделе': 'Alarm - partition fault',
    'Неисправность в системе': 'System fault',
    'Неисправность в разделе': 'Partition fault',
    'Неисправность питания извещателя': 'Detector power fault',
    'Восстановление неисправности системы': 'System fault restored',
    'Восстановление неисправности раздела': 'Partition fault restored',
    'Раздел не готов': 'Partition not ready',
    'Голосовой модуль включен': 'Voice module on',
    'Громкость:': 'Volume:',
    'Автонапоминания': 'Auto-reminders',
    'Метка 1:': 'Mark 1:',
    'Метка 2:': 'Mark 2:',
    'Интервал тишины': 'Silence interval',
    'Начало:': 'Start:',
    'Конец:': 'End:',
    'Напоминание после снятия': 'Reminder after disarming',
    'Воспроизводимые сообщения': 'Messages played',
    'Напоминания': 'Reminders',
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
    "Открыть файл ПО...": "Open firmware file...", "Открыть": "Open", "Отмена": "Cancel",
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
    "Сохранить": "Save", "Справка": "Help", "Считать журнал событий": "Read event log",
    "Считать из прибора": "Read from device", "Установить связь": "Connect", "Ф&ильтр": "F&ilter",
    "Фильтр...": "Filter...", "Чтение журнала событий": "Reading the event log",
    "Чтение журнала событий в режиме настройки прибора": "Reading the event log in device settings mode",
    "Экспорт в Excel...": "Export to Excel...", "Экспорт в HTML...": "Export to HTML...",
    "Эта страница пока недоступна в данной версии программы.": "This page is not available in this version yet.",
    "Файлы ПО (*.tsk)": "Firmware files (*.tsk)", "Банк слов ГМ (370*.bin)": "Voice module word bank (370*.bin)",
    "Файл: %1": "File: %1", "Прибор: %1": "Device: %1", "Окно открытия файла": "Open file",
    "Действия с РПУ": "Receiver actions", "РПУ": "Receiver", "Статус": "Status",
    "Время контроля канала": "Channel check time", "Частотная литера": "Frequency letter",
    "Зарегистрировать": "Register", "Настройка...": "Settings...", "Удалить": "Delete", "Удалить все": "Delete all",
    "Обновить": "Refresh", "Режим работы": "Operating mode", "Действия с РПД": "Transmitter actions", "№": "No.",
    "Тип": "Type", "Состояние": "State", "Владелец": "Owner", "Зарегистрировать...": "Register...",
    "Удалить все из": "Delete all from", "Тест РПД": "Test transmitter", "Режим МРО": "Repeater mode",
    "Зарегистрировать РПДК как ключ ТМ": "Register the key fob as a touch-memory key",
    "Настройка РПУ": "Receiver settings", "нет": "none", "%1 мин": "%1 min",
    "Время контроля канала:": "Channel check time:", "Частотная литера:": "Frequency letter:", "Отмена": "Cancel",
    "Удаление РПД не записано: записи регистрации не считаны из подключенного прибора. "
    "Откройте страницу снова, когда прибор подключен.":
        "The transmitter removal was not written: the registration records were not read from the connected "
        "device. Open the page again while the device is connected.",
    "Регистрация РПД": "Transmitter registration", "Выберите РПУ: ": "Choose the receiver: ",
    "Выберите РТР:": "Choose the repeater:",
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
