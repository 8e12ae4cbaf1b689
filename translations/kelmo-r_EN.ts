<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>Сохранение настроек и регистраций прибора перед обновлением ПО...</source>
        <translation>Saving the device&apos;s settings and registrations before the firmware update...</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки и регистрации прибора перед обновлением ПО.</source>
        <translation>Could not save the device&apos;s settings and registrations before the firmware update.</translation>
    </message>
    <message>
        <source>Записать ПО без сохранения?</source>
        <translation>Write the firmware without them?</translation>
    </message>
    <message>
        <source>Настройки и регистрации прибора до обновления ПО сохранены в файлах:</source>
        <translation>The device&apos;s settings and registrations from before the firmware update are saved in:</translation>
    </message>
    <message>
        <source>Записать их в прибор?</source>
        <translation>Write them to the device?</translation>
    </message>
    <message>
        <source>Настройки и регистрации прибора восстановлены.</source>
        <translation>The device&apos;s settings and registrations have been restored.</translation>
    </message>
    <message>
        <source>Не удалось восстановить настройки и регистрации прибора.</source>
        <translation>Could not restore the device&apos;s settings and registrations.</translation>
    </message>
</context>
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
    <name>TCheckListBox</name>
    <message>
        <source>Выбрать все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Очистить все</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
</context>
<context>
    <name>TConfigurationFileActions</name>
    <message>
        <source>Сохранить файл настроек</source>
        <translation>Save settings file</translation>
    </message>
    <message>
        <source>Файлы настроек(*.rcfg)</source>
        <translation>Settings files(*.rcfg)</translation>
    </message>
    <message>
        <source>Файлы настроек текстовые (*.tcfg)</source>
        <translation>Settings files, text (*.tcfg)</translation>
    </message>
    <message>
        <source>Файлы настроек XML(*.xcfg)</source>
        <translation>Settings files XML(*.xcfg)</translation>
    </message>
    <message>
        <source>Открыть файл настроек</source>
        <translation>Open settings file</translation>
    </message>
    <message>
        <source>Файлы настроек(*.cfg1 *.tcfg)</source>
        <translation>Settings files(*.cfg1 *.tcfg)</translation>
    </message>
    <message>
        <source>Файлы настроек(*.cfg)</source>
        <translation>Settings files(*.cfg)</translation>
    </message>
    <message>
        <source>Настройки не изменятся.</source>
        <translation>No setting will change.</translation>
    </message>
    <message>
        <source>Изменятся настройки:</source>
        <translation>These settings will change:</translation>
    </message>
</context>
<context>
    <name>TEventListModel</name>
    <message>
        <source>Дата/Время</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Область действия</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>Детализация события</source>
        <translation>Event details</translation>
    </message>
    <message>
        <source>Источник события</source>
        <translation>Event source</translation>
    </message>
</context>
<context>
    <name>TEventLogActions</name>
    <message>
        <source>Файлы журнала событий (*.rrpt)</source>
        <translation>Event log files (*.rrpt)</translation>
    </message>
    <message>
        <source>События не сохранены в базе событий:</source>
        <translation>The events were not stored in the event database:</translation>
    </message>
    <message>
        <source>Журнал событий не прочитан и не открыт: сохранять нечего.</source>
        <translation>No event log has been read or opened: there is nothing to save.</translation>
    </message>
    <message>
        <source>Окно сохранения файла</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Не удалось сохранить журнал событий в файл %1:</source>
        <translation>Could not save the event log to the file %1:</translation>
    </message>
    <message>
        <source>Окно открытия файла</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Не удалось записать отчёт %1:</source>
        <translation>Could not write the report %1:</translation>
    </message>
</context>
<context>
    <name>TFirmwareActions</name>
    <message>
        <source>Окно открытия файла</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Файлы ПО (*.tsk)</source>
        <translation>Firmware files (*.tsk)</translation>
    </message>
    <message>
        <source>Банк слов ГМ (370*.bin)</source>
        <translation>Voice module word bank (370*.bin)</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Прибор: %1</source>
        <translation>Device: %1</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Справка - Kelmo-R</source>
        <translation>Help - Kelmo-R</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
</context>
<context>
    <name>TPageContext</name>
    <message>
        <source>Очистка журнала событий недоступна</source>
        <translation>Clearing the event log is not available</translation>
    </message>
</context>
<context>
    <name>TPageRegistry</name>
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
        <source>Выберите категорию в списке слева</source>
        <translation>Choose a category in the list on the left</translation>
    </message>
    <message>
        <source>Страница будет доступна в следующей версии</source>
        <translation>The page will be available in the next version</translation>
    </message>
</context>
<context>
    <name>TRBackupWizardPage</name>
    <message>
        <source>Режим создания резервной копии.</source>
        <translation>Backup creation mode.</translation>
    </message>
    <message>
        <source>Выберите тип прибора</source>
        <translation>Choose the device type</translation>
    </message>
    <message>
        <source>Устанавливается связь с прибором и считывание сведений о регистрации. Пожалуйста подождите...</source>
        <translation>Connecting to the device and reading the registration data. Please wait...</translation>
    </message>
    <message>
        <source>Сведения о регистрации успешно считаны. Укажите дополнительные параметры необходимые для сохранения файла и нажмите &apos;Далее&apos;.</source>
        <translation>The registration data has been read. Enter the parameters needed to save the file and press &apos;Next&apos;.</translation>
    </message>
    <message>
        <source>В приборе нет сведений о регистрации радиоустройств. Нажмите &apos;Готово&apos;.</source>
        <translation>The device holds no radio-device registrations. Press &apos;Finish&apos;.</translation>
    </message>
    <message>
        <source>Не удалось установить связь с прибором или считать сведения о регистрации. Проверьте подключение и нажмите &apos;&lt; Назад&apos;, чтобы повторить попытку.</source>
        <translation>Could not connect to the device or read its registration data. Check the connection and press &apos;&lt; Back&apos; to try again.</translation>
    </message>
    <message>
        <source>Резервная копия успешно создана. Нажмите &apos;Готово&apos;.</source>
        <translation>The backup has been created. Press &apos;Finish&apos;.</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Использовать имя файла и путь сохранения по умолчанию</source>
        <translation>Use the default file name and folder</translation>
    </message>
    <message>
        <source>Номер объекта (системы)</source>
        <translation>Object (system) number</translation>
    </message>
    <message>
        <source>Адрес прибора в системе</source>
        <translation>Device address in the system</translation>
    </message>
    <message>
        <source>Режим работы в системе</source>
        <translation>Operating mode in the system</translation>
    </message>
    <message>
        <source>Имя файла резервной копии</source>
        <translation>Backup file name</translation>
    </message>
    <message>
        <source>Код конфигурации</source>
        <translation>Configuration code</translation>
    </message>
    <message>
        <source>Режим восстановления резервной копии.</source>
        <translation>Backup restore mode.</translation>
    </message>
    <message>
        <source>Устанавливается связь с прибором. Пожалуйста подождите...</source>
        <translation>Connecting to the device. Please wait...</translation>
    </message>
    <message>
        <source>Связь с прибором установлена. Укажите файл резервной копии и нажмите кнопку &apos;Далее&apos;.</source>
        <translation>The device is connected. Choose the backup file and press &apos;Next&apos;.</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Не удалось установить связь с прибором. Проверьте подключение и нажмите &apos;&lt; Назад&apos;, чтобы повторить попытку.</source>
        <translation>Could not connect to the device. Check the connection and press &apos;&lt; Back&apos; to try again.</translation>
    </message>
    <message>
        <source>Резервная копия успешно восстановлена. Нажмите &apos;Готово&apos;.</source>
        <translation>The backup has been restored. Press &apos;Finish&apos;.</translation>
    </message>
    <message>
        <source>Не удалось записать сведения о регистрации в прибор.</source>
        <translation>Could not write the registration data to the device.</translation>
    </message>
    <message>
        <source>Запись сведений о регистрации в прибор. Пожалуйста подождите...</source>
        <translation>Writing the registration data to the device. Please wait...</translation>
    </message>
    <message>
        <source>&lt; Назад</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Далее &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Finish</translation>
    </message>
</context>
<context>
    <name>TRChangeSoftPage</name>
    <message>
        <source>Тип прибора</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Тип встроенного модуля</source>
        <translation>Built-in module type</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Версия банка слов</source>
        <translation>Word bank version</translation>
    </message>
    <message>
        <source>Дополнительная информация</source>
        <translation>Additional information</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Размер (байт)</source>
        <translation>Size (bytes)</translation>
    </message>
    <message>
        <source>Дата создания</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Путь</source>
        <translation>Path</translation>
    </message>
</context>
<context>
    <name>TREventLogViewPage</name>
    <message>
        <source>Журнал событий</source>
        <translation>Event log</translation>
    </message>
</context>
<context>
    <name>TRMainSettingsPage</name>
    <message>
        <source>Пароль пользователя</source>
        <translation>User password</translation>
    </message>
    <message>
        <source>Пароль инженера</source>
        <translation>Engineer password</translation>
    </message>
    <message>
        <source>Сброс пароля инженера</source>
        <translation>Engineer password reset</translation>
    </message>
    <message>
        <source>Разрешен</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>Запрещен</source>
        <translation>Forbidden</translation>
    </message>
    <message>
        <source>Встроенный звук</source>
        <translation>Built-in sounder</translation>
    </message>
    <message>
        <source>Включен</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Только тревога</source>
        <translation>Alarm only</translation>
    </message>
    <message>
        <source>Подсветка индикатора</source>
        <translation>Display backlight</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Автомат.</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Длительность внешнего звука</source>
        <translation>External sounder duration</translation>
    </message>
    <message>
        <source>(0c-254c)</source>
        <translation>(0s-254s)</translation>
    </message>
    <message>
        <source>Режим дисплея</source>
        <translation>Display mode</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Раздел-буква</source>
        <translation>Partition-letter</translation>
    </message>
    <message>
        <source>Раздел-символ</source>
        <translation>Partition-symbol</translation>
    </message>
    <message>
        <source>Длительность звука, с</source>
        <translation>Sound duration, s</translation>
    </message>
    <message>
        <source>Длительность подсветки, с</source>
        <translation>Backlight duration, s</translation>
    </message>
</context>
<context>
    <name>TRPartitionsStateMemPage</name>
    <message>
        <source>Запоминать состояние всех разделов</source>
        <translation>Remember the state of all partitions</translation>
    </message>
</context>
<context>
    <name>TRPowerManagmentPage</name>
    <message>
        <source>МИП/Внеш.ИП</source>
        <translation>PSM/Ext. PSU</translation>
    </message>
    <message>
        <source>Внешний ИП</source>
        <translation>External PSU</translation>
    </message>
    <message>
        <source>МИП</source>
        <translation>PSM</translation>
    </message>
    <message>
        <source>Сеть: порог восстановления, В</source>
        <translation>Mains: restore threshold, V</translation>
    </message>
    <message>
        <source>Сеть: порог неисправности, В</source>
        <translation>Mains: fault threshold, V</translation>
    </message>
    <message>
        <source>Задержка события перехода на резерв, мин</source>
        <translation>Delay of the switch-to-battery event, min</translation>
    </message>
    <message>
        <source>Аккумулятор: порог восстановления, В</source>
        <translation>Battery: restore threshold, V</translation>
    </message>
    <message>
        <source>Аккумулятор: порог неисправности, В</source>
        <translation>Battery: fault threshold, V</translation>
    </message>
</context>
<context>
    <name>TRQvMainSettingsPage</name>
    <message>
        <source>Пароль администратора</source>
        <translation>Administrator password</translation>
    </message>
    <message>
        <source>Пароль инженера</source>
        <translation>Engineer password</translation>
    </message>
    <message>
        <source>Сброс пароля инженера</source>
        <translation>Engineer password reset</translation>
    </message>
    <message>
        <source>Разрешен</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>Запрещен</source>
        <translation>Forbidden</translation>
    </message>
    <message>
        <source>Скорость обмена с приборами</source>
        <translation>Exchange speed with devices</translation>
    </message>
    <message>
        <source>Встроенный звук</source>
        <translation>Built-in sounder</translation>
    </message>
    <message>
        <source>Включен</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Только тревога</source>
        <translation>Alarm only</translation>
    </message>
    <message>
        <source>Подсветка индикатора</source>
        <translation>Display backlight</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Автомат.</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Длительность звука, с</source>
        <translation>Sound duration, s</translation>
    </message>
    <message>
        <source>Длительность подсветки, с</source>
        <translation>Backlight duration, s</translation>
    </message>
</context>
<context>
    <name>TRQvNoticeStatusPage</name>
    <message>
        <source>Вскрытие пульт :</source>
        <translation>Panel tamper:</translation>
    </message>
    <message>
        <source>Вскрытие РПД:</source>
        <translation>Transmitter tamper:</translation>
    </message>
    <message>
        <source>Вскрытие РПУ:</source>
        <translation>Receiver tamper:</translation>
    </message>
    <message>
        <source>Нет связи с  РПД:</source>
        <translation>No link with transmitter:</translation>
    </message>
    <message>
        <source>Блокирование РК:</source>
        <translation>Radio channel jamming:</translation>
    </message>
    <message>
        <source>Нет связи с  РПУ:</source>
        <translation>No link with receiver:</translation>
    </message>
    <message>
        <source>Нет связи с МР:</source>
        <translation>No link with relay module:</translation>
    </message>
    <message>
        <source>Статус  извещений</source>
        <translation>Notice status</translation>
    </message>
    <message>
        <source>неисправность</source>
        <translation>fault</translation>
    </message>
    <message>
        <source>тревога</source>
        <translation>alarm</translation>
    </message>
</context>
<context>
    <name>TRRvaActionsPage</name>
    <message>
        <source>Действия с РПУ</source>
        <translation>Receiver actions</translation>
    </message>
    <message>
        <source>РПУ</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Время контроля канала</source>
        <translation>Channel check time</translation>
    </message>
    <message>
        <source>Частотная литера</source>
        <translation>Frequency letter</translation>
    </message>
    <message>
        <source>Зарегистрировать</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Настройка...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить все</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>TRRvaWorkModePage</name>
    <message>
        <source>Режим работы</source>
        <translation>Operating mode</translation>
    </message>
</context>
<context>
    <name>TRSpecSettingsPage</name>
    <message>
        <source>Выкл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Телефонный коммуникатор</source>
        <translation>Telephone communicator</translation>
    </message>
    <message>
        <source>(PSTN Модем)</source>
        <translation>(PSTN modem)</translation>
    </message>
    <message>
        <source>GSM коммуникатор</source>
        <translation>GSM communicator</translation>
    </message>
    <message>
        <source>Пульт контроля и управления</source>
        <translation>Control keypad</translation>
    </message>
    <message>
        <source>Включить расширенный протокол LIN для РПУ:</source>
        <translation>Extended LIN protocol for receivers:</translation>
    </message>
    <message>
        <source>РПУ %1</source>
        <translation>Receiver %1</translation>
    </message>
    <message>
        <source>Очистить журнал событий</source>
        <translation>Clear the event log</translation>
    </message>
    <message>
        <source>Журнал событий прибора не очищен: %1</source>
        <translation>The event log of the device was not cleared: %1</translation>
    </message>
    <message>
        <source>Очистить журнал событий прибора? Записи журнала будут удалены без возможности восстановления.</source>
        <translation>Clear the device&#x27;s event log? Its records will be deleted for good.</translation>
    </message>
    <message>
        <source>Журнал событий прибора очищен.</source>
        <translation>The device&#x27;s event log was cleared.</translation>
    </message>
</context>
<context>
    <name>TRTraActionsPage</name>
    <message>
        <source>Действия с РПД</source>
        <translation>Transmitter actions</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Владелец</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Зарегистрировать...</source>
        <translation>Register...</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить все из</source>
        <translation>Delete all from</translation>
    </message>
    <message>
        <source>Тест РПД</source>
        <translation>Test transmitter</translation>
    </message>
    <message>
        <source>Режим МРО</source>
        <translation>Repeater mode</translation>
    </message>
    <message>
        <source>Зарегистрировать РПДК как ключ ТМ</source>
        <translation>Register the key fob as a touch-memory key</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>TRVoiceModulePage</name>
    <message>
        <source>Тревога</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Пожар</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Пожарная опасность</source>
        <translation>Fire danger</translation>
    </message>
    <message>
        <source>Взят/Снят</source>
        <translation>Armed/Disarmed</translation>
    </message>
    <message>
        <source>Тревога - неисправность в системе</source>
        <translation>Alarm - system fault</translation>
    </message>
    <message>
        <source>Тревога - неисправность в разделе</source>
        <translation>Alarm - partition fault</translation>
    </message>
    <message>
        <source>Неисправность в системе</source>
        <translation>System fault</translation>
    </message>
    <message>
        <source>Неисправность в разделе</source>
        <translation>Partition fault</translation>
    </message>
    <message>
        <source>Неисправность питания извещателя</source>
        <translation>Detector power fault</translation>
    </message>
    <message>
        <source>Восстановление неисправности системы</source>
        <translation>System fault restored</translation>
    </message>
    <message>
        <source>Восстановление неисправности раздела</source>
        <translation>Partition fault restored</translation>
    </message>
    <message>
        <source>Раздел не готов</source>
        <translation>Partition not ready</translation>
    </message>
    <message>
        <source>Голосовой модуль включен</source>
        <translation>Voice module on</translation>
    </message>
    <message>
        <source>Громкость:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Автонапоминания</source>
        <translation>Auto-reminders</translation>
    </message>
    <message>
        <source>Метка 1:</source>
        <translation>Mark 1:</translation>
    </message>
    <message>
        <source>Метка 2:</source>
        <translation>Mark 2:</translation>
    </message>
    <message>
        <source>Интервал тишины</source>
        <translation>Silence interval</translation>
    </message>
    <message>
        <source>Начало:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Конец:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Напоминание после снятия</source>
        <translation>Reminder after disarming</translation>
    </message>
    <message>
        <source>Воспроизводимые сообщения</source>
        <translation>Messages played</translation>
    </message>
    <message>
        <source>Напоминания</source>
        <translation>Reminders</translation>
    </message>
</context>
<context>
    <name>TRvaSetsFrm</name>
    <message>
        <source>Настройка РПУ</source>
        <translation>Receiver settings</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Время контроля канала:</source>
        <translation>Channel check time:</translation>
    </message>
    <message>
        <source>Частотная литера:</source>
        <translation>Frequency letter:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TSettingsNavigator</name>
    <message>
        <source>Страница будет доступна в следующей версии</source>
        <translation>The page will be available in the next version</translation>
    </message>
</context>
<context>
    <name>TSettingsTransfer</name>
    <message>
        <source>Настройки не записаны: конфигурация в памяти программы не считана из этого прибора или не подходит ему. Считайте настройки из прибора или откройте файл его версии.</source>
        <translation>The settings were not written: the configuration in the program was not read from this device or does not fit it. Read the settings from the device or open a file of its version.</translation>
    </message>
    <message>
        <source>Удаление РПД не записано: записи регистрации не считаны из подключенного прибора. Откройте страницу снова, когда прибор подключен.</source>
        <translation>The transmitter removal was not written: the registration records were not read from the connected device. Open the page again while the device is connected.</translation>
    </message>
</context>
<context>
    <name>TTraRegFrm</name>
    <message>
        <source>Регистрация РПД</source>
        <translation>Transmitter registration</translation>
    </message>
    <message>
        <source>Выберите РПУ: </source>
        <translation>Choose the receiver: </translation>
    </message>
    <message>
        <source>Выберите РТР:</source>
        <translation>Choose the repeater:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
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
        <source>Открыть файл</source>
        <translation>Open a file</translation>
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
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>нет связи с прибором</source>
        <translation>no connection to the device</translation>
    </message>
    <message>
        <source>прибор не принял запись</source>
        <translation>the device did not accept the write</translation>
    </message>
    <message>
        <source>Считать настройки из прибора</source>
        <translation>Read the settings from the device</translation>
    </message>
    <message>
        <source>Записать настройки в прибор</source>
        <translation>Write the settings to the device</translation>
    </message>
</context>
<context>
    <name>TZMStoreReportForm</name>
    <message>
        <source>Настройка фильтров</source>
        <translation>Filter settings</translation>
    </message>
    <message>
        <source>Начало периода:</source>
        <translation>Start of period:</translation>
    </message>
    <message>
        <source>Конец периода:</source>
        <translation>End of period:</translation>
    </message>
    <message>
        <source>Выберите период:</source>
        <translation>Choose a period:</translation>
    </message>
    <message>
        <source>Выберите раздел:</source>
        <translation>Choose a partition:</translation>
    </message>
    <message>
        <source>Выберите тип:</source>
        <translation>Choose a type:</translation>
    </message>
    <message>
        <source>Выберите объект:</source>
        <translation>Choose an object:</translation>
    </message>
    <message>
        <source>Выберите фильтр</source>
        <translation>Choose a filter</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>пульт</source>
        <translation>keypad</translation>
    </message>
    <message>
        <source>РПУ</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>РПД</source>
        <translation>RPD</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>телефон</source>
        <translation>telephone</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>РПУ%1</source>
        <translation>RPU%1</translation>
    </message>
    <message>
        <source>РПД%1</source>
        <translation>RPD%1</translation>
    </message>
    <message>
        <source>Выберите: </source>
        <translation>Choose: </translation>
    </message>
</context>
</TS>
