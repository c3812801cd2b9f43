// The names that the device, queue and BOOTP operations and their forms
// share: nodes and tags of the description files, next strings, help tags.
#pragma once

inline constexpr const char *kDeviceName = "device_name";
inline constexpr const char *kQueueName = "queue_name";
inline constexpr const char *kQueueTopNode = "mkztkprtTopNode";
inline constexpr const char *kBootpForm = "mkbootp()";
inline constexpr const char *kTransportType = "transport_type";
inline constexpr const char *kDataStreams = "ds_list";
inline constexpr const char *kPrinterDescription = "pdd";

inline constexpr const char *kInstallDevice = "install_device()";
inline constexpr const char *kInstallQueue = "install_queue()";
inline constexpr const char *kAddBootpEntry = "add_bootp_entry()";
inline constexpr const char *kChangeDevOrQue = "change_dev_or_que()";
inline constexpr const char *kRemoveQueDev = "remove_que_dev()";

inline constexpr const char *kDeviceInfoHelp = "Device_Info_Help";
inline constexpr const char *kQueueInfoHelp = "Queue_Info_Help";
inline constexpr const char *kChangeDeviceHelp = "CHDEVICE_HELP";
inline constexpr const char *kChangeQueueHelp = "CHQUEUE_HELP";

// The community names a device file keeps. The file is readable by every
// user, so it holds the well-known default, never a community someone typed.
inline constexpr const char *kStoredCommunity = "public";
