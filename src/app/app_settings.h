#pragma once

#include <QString>

namespace nuv
{

// Every setting of nuvkirmo.ini, one field per key (the key without its '='). Numbers are
// 16-bit in the file's meaning; they are held as int and written as plain decimal text.
struct AppSettings {
    QString nuvver;
    QString programDir;  // nuvdir=
    QString terminalDir; // hidetermdir=
    QString logDir;      // logdir=
    QString uploadDir;   // uploaddir=
    QString downloadDir; // downloaddir=
    QString userid;
    QString password; // plain in memory; scrambled in the file
    QString pastpassword;
    QString hndl;
    QString editor;
    int basecount = 0;
    int rescount = 0;
    int mailcount = 0;
    QString line1leftcheck;
    QString line2leftcheck;
    QString line3leftcheck;
    QString line4leftcheck;
    QString line1check1;
    QString line1check2;
    QString line2check1;
    QString line2check2;
    QString line3check1;
    QString line3check2;
    QString line4check1;
    QString line4check2;
    QString line4check3;
    QString line4check4;
    int logmemorycheck = 0;
    int logcommentonly = 0;
    qint32 logmaxline = 0;
    int line1check = 0;
    int line2check = 0;
    int line3check = 0;
    int line4check = 0;
    int windowsbackcount = 0;
    int header = 0;
    QString headerres;
    QString headermail;
    int nuvbuster = 0;
    int nuvbusterchan = 0;
    int nuvbustersun = 0;
    int nuvbusterkun = 0;
    int footer = 0;
    // The footers as texts: each line followed by CR LF.
    QString footerbase;
    QString footerres;
    QString footermail;
    int nuvadvok = 0;
    QString fontsize;
    int deleteflg = 0;
    int junkaionce = 0;
    int junkaiedit = 0;
    int lowspeedrescount = 0;
    int highspeedrescount = 0;
    int editseikei = 0;
    int limitline = 0;
    int libralylisttype = 0;
    QString fonttype;
    QString centerscreen;
    QString itop;
    QString ileft;
    int logmoveflg = 0;
    int logmoveyear = 0;
    int logmovemonth = 0;
    QString logmovedir;
    int logmovecmp = 0;
    QString pastlogmove;
    QString pastwindows;
};

} // namespace nuv
