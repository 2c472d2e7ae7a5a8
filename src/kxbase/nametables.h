#pragma once

/// @file
/// The text of each code. The tables are built when the library loads and only read afterwards, so
/// they need no lock. A code that has no name has no entry.

#include <kx/enums.h>

#include <QMap>
#include <QString>

static const QMap<emKxDeviceType, QString> s_mapDeviceType = {
    {emDeviceUnknown, "Unknown(0)"},        {emDeviceVirtualCamera, "Virtual Camera(100)"},
    {emDeviceBitFlow, "BitFlow(110)"},      {emDeviceGige, "Gige(120)"},
    {emDeviceUsbCamera, "USB Camera(130)"}, {emDeviceHik, "HIK(140)"},
    {emDeviceVimba, "Vimba(150)"},          {emDeviceBaumer, "Baumer(160)"},
    {emDeviceAdLink, "AdLink(170)"},        {emDeviceDaHua, "DaHua(180)"},
    {emDeviceBasler, "Basler(190)"},        {emDevicePtGray, "PtGray(200)"},
    {emDeviceEuresys, "Euresys(220)"},      {emDeviceDalsa, "Dalsa(230)"},
};

static const QMap<emDeviceState, QString> s_mapDeviceState = {
    {emDeviceStateUninitialized, "Uninitialized"},
    {emDeviceStateInitialized, "Initialized"},
    {emDeviceStateOpened, "Opened"},
    {emDeviceStateRunning, "Running"},
    {emDeviceStatePaused, "Paused"},
    {emDeviceStateClosed, "Closed"},
};

static const QMap<emImageFormat, QString> s_mapImageFormat = {
    {emImageFormatNone, "None"},   {emImageFormatGray8, "GRAY8"},   {emImageFormatRgb24, "RGB24"},
    {emImageFormatRgb32, "RGB32"}, {emImageFormatGray16, "GRAY16"}, {emImageFormatRgb48, "RGB48"},
    {emImageFormatBgr24, "BGR24"}, {emImageFormatBgr32, "BGR32"},
};

static const QMap<emCommType, QString> s_mapCommType = {
    {emCommUnknown, "Unknown"},      {emCommSerialPort, "Serial Port"},
    {emCommUsbPort, "USB Port"},     {emCommTcpClient, "TCP Client"},
    {emCommTcpServer, "TCP Server"}, {emCommTcpClientSession, "TCP Client Session"},
};
