<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TAboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Версия:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Программа смены ПО и настройки режимов работы приборов систем «Сарво ЗК М»</source>
        <translation>Firmware update and configuration of the devices of the «Sarvo ZK M» systems</translation>
    </message>
    <message>
        <source>© Орвек</source>
        <translation>© Orvek</translation>
    </message>
</context>
<context>
    <name>TAppSettingsForm</name>
    <message>
        <source>Настройки программы</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Папки программы</source>
        <translation>Program folders</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select language:</source>
        <translation>Select language:</translation>
    </message>
    <message>
        <source>Автоматически показывать список доступных файлов ПО</source>
        <translation>Show the list of available firmware files automatically</translation>
    </message>
    <message>
        <source>Режим работы по умолчанию: </source>
        <translation>Default mode: </translation>
    </message>
    <message>
        <source>Демо</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Онлайн</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Система загружаемая по умолчанию в режиме &quot;Демо&quot;</source>
        <translation>System loaded by default in &quot;Demo&quot; mode</translation>
    </message>
    <message>
        <source>Расположение файлов ПО:</source>
        <translation>Firmware files folder:</translation>
    </message>
    <message>
        <source>Расположение файлов пользовательских настроек:</source>
        <translation>User configuration files folder:</translation>
    </message>
    <message>
        <source>Расположение файлов резервных копий:</source>
        <translation>Backup files folder:</translation>
    </message>
    <message>
        <source>Расположение файлов отчетов журнала событий:</source>
        <translation>Event-log reports folder:</translation>
    </message>
</context>
<context>
    <name>TPageRegistry</name>
    <message>
        <source>Находится на стадии разработки</source>
        <translation>Under development</translation>
    </message>
    <message>
        <source>Выберите подраздел из списка</source>
        <translation>Choose a subsection from the list</translation>
    </message>
    <message>
        <source>Идет синхронизация с прибором. Пожалуйста подождите…</source>
        <translation>Synchronizing with the device. Please wait…</translation>
    </message>
    <message>
        <source>Подключенный прибор не поддерживается программой. Программа переходит в режим &quot;Демо&quot;...</source>
        <translation>The connected device is not supported by the program. The program switches to &quot;Demo&quot; mode...</translation>
    </message>
    <message>
        <source>Настройки этой редакции радиоприемника изменить нельзя: программа может только заменить его программное обеспечение.</source>
        <translation>The settings of this receiver edition cannot be changed; the program can only replace its firmware.</translation>
    </message>
    <message>
        <source>Эта страница пока недоступна в данной версии программы.</source>
        <translation>This page is not available in this version yet.</translation>
    </message>
</context>
<context>
    <name>TWaitFrm</name>
    <message>
        <source>Пожалуйста, подождите...</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>TZDevSettingsForm</name>
    <message>
        <source>Открыть...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Открыть файл ПО...</source>
        <translation>Open firmware file...</translation>
    </message>
    <message>
        <source>Экспорт в HTML...</source>
        <translation>Export to HTML...</translation>
    </message>
    <message>
        <source>Экспорт в Excel...</source>
        <translation>Export to Excel...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Демо</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Онлайн</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Установить связь</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Разорвать связь</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Считать из прибора</source>
        <translation>Read from device</translation>
    </message>
    <message>
        <source>Записать в прибор</source>
        <translation>Write to device</translation>
    </message>
    <message>
        <source>Восстановить заводские настройки</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>Записать ПО</source>
        <translation>Write firmware</translation>
    </message>
    <message>
        <source>Считать журнал событий</source>
        <translation>Read event log</translation>
    </message>
    <message>
        <source>Фильтр...</source>
        <translation>Filter...</translation>
    </message>
    <message>
        <source>Показать все</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Настройка программы...</source>
        <translation>Program settings...</translation>
    </message>
    <message>
        <source>Вызов справки</source>
        <translation>Help contents</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Написать в службу поддержки</source>
        <translation>Write to support</translation>
    </message>
    <message>
        <source>Сайт производителя</source>
        <translation>Manufacturer&#x27;s web site</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Режим</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>&amp;Прибор</source>
        <translation>&amp;Device</translation>
    </message>
    <message>
        <source>Модуль РПП</source>
        <translation>RPP module</translation>
    </message>
    <message>
        <source>Банк слов голосового модуля</source>
        <translation>Voice module word bank</translation>
    </message>
    <message>
        <source>Голосовой модуль</source>
        <translation>Voice module</translation>
    </message>
    <message>
        <source>Ф&amp;ильтр</source>
        <translation>F&amp;ilter</translation>
    </message>
    <message>
        <source>&amp;Сервис</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Журнал событий</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Настройка прибора</source>
        <translation>Device settings</translation>
    </message>
    <message>
        <source>Радиосеть</source>
        <translation>Radio network</translation>
    </message>
    <message>
        <source>Обновление ПО</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Чтение журнала событий</source>
        <translation>Reading the event log</translation>
    </message>
    <message>
        <source>Чтение журнала событий в режиме настройки прибора</source>
        <translation>Reading the event log in device settings mode</translation>
    </message>
    <message>
        <source>Создание</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Восстановление</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Действия с РПУ</source>
        <translation>Receiver actions</translation>
    </message>
    <message>
        <source>Действия с РПД</source>
        <translation>Transmitter actions</translation>
    </message>
    <message>
        <source>Обновление ПО прибора</source>
        <translation>Device firmware update</translation>
    </message>
    <message>
        <source>Обновление ПО встроенных модулей (ВМ)</source>
        <translation>Built-in module firmware update</translation>
    </message>
    <message>
        <source>Сохранить изменения</source>
        <translation>Save changes</translation>
    </message>
</context>
</TS>
