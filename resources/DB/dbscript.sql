-- New company database on Microsoft SQL Server.
-- The program reads this file line by line, puts the company code in place of the database
-- name placeholder on every line, and sends the lines collected before each line that begins
-- with "GO" as one batch; lines after the last "GO" line are not sent. Column lines are
-- therefore indented, and every batch, the last one too, ends with a "GO" line.
-- Tables, columns, keys, indexes, the view and the triggers are those of the embedded database
-- (schema/sqlite.sql); GCISAATI holds the arrival time as text 'HH:MM:SS'.
CREATE DATABASE [OTELADI]
GO
USE [OTELADI]
GO
CREATE TABLE [dbo].[CONFIG] (
    [PROGNAME] nvarchar(50) NULL,
    [SECTIONSTR] nvarchar(100) NULL,
    [KEYNAME] nvarchar(255) NULL,
    [VALUESTR] nvarchar(1000) NULL
)
GO
CREATE INDEX [IX_CONFIG_KEY] ON [dbo].[CONFIG] ([PROGNAME], [SECTIONSTR], [KEYNAME])
GO
CREATE TABLE [dbo].[SAYACLAR] (
    [TABLENAME] nvarchar(50) NOT NULL,
    [SIRANO] int NULL,
    CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED ([TABLENAME])
)
GO
CREATE TABLE [dbo].[PTARIH] (
    [TARIH] datetime NULL
)
GO
CREATE TABLE [dbo].[LANG] (
    [LANG] nvarchar(15) NULL,
    [SENTENCE] nvarchar(400) NULL,
    [TRANSLATION] nvarchar(400) NULL
)
GO
CREATE INDEX [IX_LANG_SENTENCE] ON [dbo].[LANG] ([LANG], [SENTENCE])
GO
CREATE TABLE [dbo].[LANGCAPT] (
    [LANGID] int IDENTITY(1,1) NOT NULL,
    [FORMNAME] nvarchar(50) NULL,
    [COMPNAME] nvarchar(50) NULL,
    [CAPTION] nvarchar(100) NULL,
    [LANG1] nvarchar(100) NULL,
    [LANG2] nvarchar(100) NULL,
    [LANG3] nvarchar(100) NULL,
    [LANG4] nvarchar(100) NULL,
    [LANG5] nvarchar(100) NULL,
    CONSTRAINT [PK_LANGCAPT] PRIMARY KEY CLUSTERED ([LANGID])
)
GO
CREATE INDEX [IX_LANGCAPT_FORMNAME] ON [dbo].[LANGCAPT] ([FORMNAME])
GO
CREATE TABLE [dbo].[LOG] (
    [LOGID] int IDENTITY(1,1) NOT NULL,
    [TARIH] datetime NULL,
    [SAAT] nvarchar(20) NULL,
    [USER] nvarchar(15) NULL,
    [ISLEM] nvarchar(25) NULL,
    [TABLE] nvarchar(100) NULL,
    [KAYITNO] nvarchar(50) NULL,
    [DEGISIKLIK] nvarchar(100) NULL,
    [ICERIK1] ntext NULL,
    CONSTRAINT [PK_LOG] PRIMARY KEY CLUSTERED ([LOGID])
)
GO
CREATE INDEX [IX_LOG_TARIH] ON [dbo].[LOG] ([TARIH])
GO
CREATE INDEX [IX_LOG_KAYITNO] ON [dbo].[LOG] ([KAYITNO])
GO
CREATE VIEW [dbo].[LOGLISTESI] AS
    SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK
    FROM [LOG]
GO
CREATE TABLE [dbo].[ERISIM] (
    [ERISIMID] int IDENTITY(1,1) NOT NULL,
    [USERID] int NULL,
    [SUBEID] int NULL,
    [TARIH] datetime NULL,
    [SAAT] datetime NULL,
    [STATU] nvarchar(1) NULL,
    CONSTRAINT [PK_ERISIM] PRIMARY KEY CLUSTERED ([ERISIMID])
)
GO
CREATE INDEX [IX_ERISIM_USERID] ON [dbo].[ERISIM] ([USERID])
GO
CREATE TABLE [dbo].[KIMLIKERISIM] (
    [KIMLIKERISIMID] int NOT NULL,
    [ZAMAN] datetime NULL,
    [KULLANICI] nvarchar(15) NULL,
    [BILGISAYAR] nvarchar(50) NULL,
    [ISLEM] nvarchar(20) NULL,
    [MID] int NULL,
    [RAPOR] nvarchar(100) NULL,
    CONSTRAINT [PK_KIMLIKERISIM] PRIMARY KEY CLUSTERED ([KIMLIKERISIMID])
)
GO
CREATE INDEX [IX_KIMLIKERISIM_MID] ON [dbo].[KIMLIKERISIM] ([MID])
GO
CREATE INDEX [IX_KIMLIKERISIM_KULLANICI] ON [dbo].[KIMLIKERISIM] ([KULLANICI])
GO
CREATE TABLE [dbo].[USER] (
    [USERID] int IDENTITY(1,1) NOT NULL,
    [KODU] nvarchar(15) NULL,
    [ADI] nvarchar(30) NULL,
    [GOREVI] nvarchar(15) NULL,
    [DEPT] nvarchar(15) NULL,
    [SIFRESI] nvarchar(128) NULL,
    [YETKISI] smallint NULL,
    [DIL] nvarchar(15) NULL,
    [GRUBU] nvarchar(15) NULL,
    [YGRUBU] bit NULL,
    [SKODU] nvarchar(10) NULL,
    [SUBEID] int NULL,
    [ONBURO] smallint NULL,
    [STOK] smallint NULL,
    [SANTRAL] smallint NULL,
    [POS] smallint NULL,
    [MUHASEBE] smallint NULL,
    [PERSONEL] smallint NULL,
    [RAPORLAR] smallint NULL,
    [SATINALMA] smallint NULL,
    [POLIS] smallint NULL,
    CONSTRAINT [PK_USER] PRIMARY KEY CLUSTERED ([USERID])
)
GO
CREATE UNIQUE INDEX [IX_USER_KODU] ON [dbo].[USER] ([KODU])
GO
CREATE TABLE [dbo].[USERD] (
    [USERDID] int IDENTITY(1,1) NOT NULL,
    [KODU] nvarchar(15) NULL,
    [USERID] int NULL,
    [FGRUBU] nvarchar(50) NULL,
    [FORM] nvarchar(100) NULL,
    [LISTE] bit NULL,
    [EKLE] bit NULL,
    [YENILE] bit NULL,
    [SIL] bit NULL,
    [SEC] bit NULL,
    [COGALT] bit NULL,
    [YAZDIR] bit NULL,
    [RAPOR] bit NULL,
    [DETAY] bit NULL,
    CONSTRAINT [PK_USERD] PRIMARY KEY CLUSTERED ([USERDID])
)
GO
CREATE INDEX [IX_USERD_KODU_FORM] ON [dbo].[USERD] ([KODU], [FORM])
GO
CREATE TABLE [dbo].[MESAJ] (
    [ID] int IDENTITY(1,1) NOT NULL,
    [TARIH] datetime NULL,
    [GONDEREN] nvarchar(15) NULL,
    [ALAN] nvarchar(15) NULL,
    [MESAJ] ntext NULL,
    [OKUNDU] bit NULL,
    CONSTRAINT [PK_MESAJ] PRIMARY KEY CLUSTERED ([ID])
)
GO
CREATE INDEX [IX_MESAJ_ALAN] ON [dbo].[MESAJ] ([ALAN])
GO
CREATE TABLE [dbo].[DOVIZ] (
    [KODU] nvarchar(10) NOT NULL,
    [ADI] nvarchar(50) NULL,
    CONSTRAINT [PK_DOVIZ] PRIMARY KEY CLUSTERED ([KODU])
)
GO
CREATE TABLE [dbo].[SUBELER] (
    [SUBEID] int NOT NULL,
    [SUBEKODU] nvarchar(10) NULL,
    [SUBEADI] nvarchar(50) NULL,
    CONSTRAINT [PK_SUBELER] PRIMARY KEY CLUSTERED ([SUBEID])
)
GO
CREATE TABLE [dbo].[FORMLAR] (
    [FORMADI] nvarchar(50) NOT NULL,
    [CAPTION] nvarchar(50) NULL,
    [WSTATE] int NULL,
    [MAXKAYIT] int NULL,
    [LBASLIK] nvarchar(50) NULL,
    [KBASLIK] nvarchar(50) NULL,
    [DBASLIK] nvarchar(50) NULL,
    [LGIRIS] int NULL,
    [DGIRIS] int NULL,
    [TARIHALANI] nvarchar(15) NULL,
    [TABALAN] nvarchar(15) NULL,
    [TABGENISLIK] int NULL,
    [TABSQL] nvarchar(100) NULL,
    [TABS] nvarchar(150) NULL,
    [ETABLENAME] nvarchar(50) NULL,
    [EFILTER] nvarchar(150) NULL,
    [ECOLUMNS] nvarchar(100) NULL,
    [EORDER] nvarchar(15) NULL,
    [ZORUNLUALAN] nvarchar(100) NULL,
    [ETIKETLER] nvarchar(250) NULL,
    [ETIKETPASIF] smallint NULL,
    [RDBDDIZAYN] ntext NULL,
    [DBDDIZAYN] ntext NULL,
    [WIDTH] int NULL,
    [HEIGHT] int NULL,
    CONSTRAINT [PK_FORMLAR] PRIMARY KEY CLUSTERED ([FORMADI])
)
GO
CREATE TABLE [dbo].[FORMDETAY] (
    [FORMDETAYID] int IDENTITY(1,1) NOT NULL,
    [FORMADI] nvarchar(50) NULL,
    [SAHIBI] nvarchar(50) NULL,
    [TABLOADI] nvarchar(50) NULL,
    [ALANADI] nvarchar(50) NULL,
    [ALANTIPI] nvarchar(20) NULL,
    [ALANUZUNLUK] int NULL,
    [ALANETIKETI] nvarchar(50) NULL,
    [ETIKETUZAKLIGI] int NULL,
    [UST] int NULL,
    [SOL] int NULL,
    [YUKSEKLIK] int NULL,
    [GENISLIK] int NULL,
    [GORUNUR] bit NULL,
    [SIRALAMA] int NULL,
    [LTABLOSQL] nvarchar(250) NULL,
    [LLISTEALANI] nvarchar(50) NULL,
    [LKEYALANI] nvarchar(50) NULL,
    [SECIMLISTESI] ntext NULL,
    [OBJEADI] nvarchar(50) NULL,
    [CLASSNAME] nvarchar(50) NULL,
    [PARENT] nvarchar(50) NULL,
    CONSTRAINT [PK_FORMDETAY] PRIMARY KEY CLUSTERED ([FORMDETAYID])
)
GO
CREATE INDEX [IX_FORMDETAY_FORMADI] ON [dbo].[FORMDETAY] ([FORMADI])
GO
CREATE TABLE [dbo].[OTEL] (
    [OTEL] nvarchar(50) NOT NULL,
    [ODASAYI] int NULL,
    [KISISAYI] int NULL,
    [UNVAN] nvarchar(250) NULL,
    [ADRES] nvarchar(250) NULL,
    [VD] nvarchar(30) NULL,
    [VDNO] nvarchar(15) NULL,
    [YETKILI] nvarchar(20) NULL,
    [TEL] nvarchar(20) NULL,
    [FAX] nvarchar(50) NULL,
    [CEP] nvarchar(20) NULL,
    CONSTRAINT [PK_OTEL] PRIMARY KEY CLUSTERED ([OTEL])
)
GO
-- The hotel-name column of OTEL is added under a split name: the program replaces the database
-- placeholder on every line of this script, and that text is part of the column's name.
EXEC (N'ALTER TABLE [dbo].[OTEL] ADD [OTEL' + N'ADI] nvarchar(50) NULL')
GO
CREATE TABLE [dbo].[UYRUK] (
    [KODU] nvarchar(5) NOT NULL,
    [ADI] nvarchar(50) NULL,
    CONSTRAINT [PK_UYRUK] PRIMARY KEY CLUSTERED ([KODU])
)
GO
CREATE TABLE [dbo].[ACENTA] (
    [ACENTAID] int NOT NULL,
    [KODU] nvarchar(15) NULL,
    [ADI] nvarchar(50) NULL,
    CONSTRAINT [PK_ACENTA] PRIMARY KEY CLUSTERED ([ACENTAID])
)
GO
CREATE INDEX [IX_ACENTA_KODU] ON [dbo].[ACENTA] ([KODU])
GO
CREATE TABLE [dbo].[MISGRUP] (
    [GRUPK] nchar(15) NOT NULL,
    [ACIKLAMA] nchar(50) NULL,
    [UYARIMSG] nchar(100) NULL,
    CONSTRAINT [PK_MISGRUP] PRIMARY KEY CLUSTERED ([GRUPK])
)
GO
CREATE TABLE [dbo].[CARI] (
    [CARIID] int NOT NULL,
    [UNVANI] nvarchar(50) NULL,
    CONSTRAINT [PK_CARI] PRIMARY KEY CLUSTERED ([CARIID])
)
GO
CREATE TABLE [dbo].[CRMSORU] (
    [CRMSORUID] int NOT NULL,
    [SORU] nvarchar(150) NULL,
    CONSTRAINT [PK_CRMSORU] PRIMARY KEY CLUSTERED ([CRMSORUID])
)
GO
CREATE TABLE [dbo].[CRMCEVAP] (
    [CRMCEVAPID] int IDENTITY(1,1) NOT NULL,
    [MID] int NULL,
    [CEVAP] nvarchar(100) NULL,
    [CRMSORUID] int NULL,
    CONSTRAINT [PK_CRMCEVAP] PRIMARY KEY CLUSTERED ([CRMCEVAPID])
)
GO
CREATE INDEX [IX_CRMCEVAP_MID] ON [dbo].[CRMCEVAP] ([MID])
GO
CREATE TABLE [dbo].[MISAFIR] (
    [MID] int NOT NULL,
    [KODU] nvarchar(30) NULL,
    [AD] nvarchar(30) NULL,
    [SOYAD] nvarchar(30) NULL,
    [ADI] nvarchar(50) NULL,
    [UNVANI] nvarchar(15) NULL,
    [CINSIYETI] nvarchar(5) NULL,
    [UYRUK] nvarchar(15) NULL,
    [GRUBU] nvarchar(15) NULL,
    [DIL] nvarchar(15) NULL,
    [ADRES1] nvarchar(80) NULL,
    [ADRES2] nvarchar(80) NULL,
    [SEHIR] nvarchar(30) NULL,
    [ALANKODU] nvarchar(20) NULL,
    [ULKE] nvarchar(20) NULL,
    [ISYERI] nvarchar(50) NULL,
    [MESLEGI] nvarchar(30) NULL,
    [VD] nvarchar(20) NULL,
    [VDNO] nvarchar(20) NULL,
    [TEL1] nvarchar(20) NULL,
    [TEL2] nvarchar(20) NULL,
    [FAX] nvarchar(20) NULL,
    [EMAIL] nvarchar(50) NULL,
    [KIMLIKTURU] nvarchar(25) NULL,
    [KIMLIKNO] nvarchar(15) NULL,
    [VERILDIGIYER] nvarchar(15) NULL,
    [BABAADI] nvarchar(15) NULL,
    [DOGUMYERI] nvarchar(15) NULL,
    [DOGUMTARIHI] datetime NULL,
    [ESIADI] nvarchar(50) NULL,
    [COCUGUNADI] nvarchar(50) NULL,
    [BEGENDIGIODA] nvarchar(15) NULL,
    [EKISTEKLERI] nvarchar(50) NULL,
    [SONODA] nvarchar(15) NULL,
    [SONFIYAT] float NULL,
    [SONGELIS] datetime NULL,
    [GELISSAYISI] smallint NULL,
    [GECELEMESAYISI] smallint NULL,
    [IPTALSAYISI] smallint NULL,
    [NOSHOWSAYISI] smallint NULL,
    [GELIR] float NULL,
    [KARALISTE] bit NULL,
    [LISTESEBEB] nvarchar(50) NULL,
    [NOTLAR] nvarchar(100) NULL,
    [NOTLAR2] ntext NULL,
    [EK1] nvarchar(30) NULL,
    [EK2] nvarchar(30) NULL,
    [EK3] int NULL,
    [KOLDYER] nvarchar(30) NULL,
    [KOLDNO] nvarchar(30) NULL,
    [VERNO] nvarchar(30) NULL,
    [MUHKODU] nvarchar(40) NULL,
    [VATNO] nvarchar(15) NULL,
    [ANNEADI] nvarchar(15) NULL,
    [EVLILIKT] datetime NULL,
    [KUNVAN] nvarchar(15) NULL,
    [MHALI] nvarchar(5) NULL,
    [NKOIL] nvarchar(50) NULL,
    [NKOILCE] nvarchar(50) NULL,
    [NKOMAHALLE] nvarchar(50) NULL,
    [NCILT] nvarchar(15) NULL,
    [NAILESIRA] nvarchar(15) NULL,
    [NSIRANO] nvarchar(15) NULL,
    [ISI] nvarchar(80) NULL,
    [PLAKANO] nvarchar(50) NULL,
    [CARIID] int NULL,
    [FUNVAN] nvarchar(150) NULL,
    [FADRES1] nvarchar(150) NULL,
    [FADRES2] nvarchar(150) NULL,
    [COCUK2] nvarchar(50) NULL,
    [CCK1YAS] int NULL,
    [CCK2YAS] int NULL,
    [KARTNO] nvarchar(25) NULL,
    [KARTTURU] nvarchar(25) NULL,
    [INDORAN] float NULL,
    [GUPCODE] nvarchar(50) NULL,
    [TEL3] nvarchar(50) NULL,
    [TEL4] nvarchar(50) NULL,
    [REFERANS] nvarchar(50) NULL,
    [AKTARIM] bit NULL,
    [AKTARILAN] nvarchar(50) NULL,
    [PKLC] smallint NULL,
    CONSTRAINT [PK_MISAFIR] PRIMARY KEY CLUSTERED ([MID])
)
GO
CREATE INDEX [IX_MISAFIR_ADI] ON [dbo].[MISAFIR] ([ADI])
GO
CREATE INDEX [IX_MISAFIR_VATNO] ON [dbo].[MISAFIR] ([VATNO])
GO
CREATE INDEX [IX_MISAFIR_ADRES2_BOS] ON [dbo].[MISAFIR] ([MID]) WHERE [ADRES2] IS NULL
GO
CREATE INDEX [IX_MISAFIR_SEHIR_BOS] ON [dbo].[MISAFIR] ([MID]) WHERE [SEHIR] IS NULL
GO
CREATE INDEX [IX_MISAFIR_ALANKODU_BOS] ON [dbo].[MISAFIR] ([MID]) WHERE [ALANKODU] IS NULL
GO
CREATE INDEX [IX_MISAFIR_ULKE_BOS] ON [dbo].[MISAFIR] ([MID]) WHERE [ULKE] IS NULL
GO
CREATE TABLE [dbo].[MISAFIRKELIME] (
    [KELIME] nvarchar(50) NOT NULL,
    [MID] int NOT NULL,
    CONSTRAINT [PK_MISAFIRKELIME] PRIMARY KEY CLUSTERED ([KELIME], [MID])
)
GO
CREATE INDEX [IX_MISAFIRKELIME_MID] ON [dbo].[MISAFIRKELIME] ([MID])
GO
CREATE TABLE [dbo].[MISAFIRKELIMEKUYRUK] (
    [MID] int NOT NULL,
    CONSTRAINT [PK_MISAFIRKELIMEKUYRUK] PRIMARY KEY CLUSTERED ([MID])
)
GO
CREATE TRIGGER [dbo].[TR_MISAFIR_KELIME] ON [dbo].[MISAFIR] AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON
    IF EXISTS (SELECT 1 FROM inserted) AND EXISTS (SELECT 1 FROM deleted)
        AND NOT (UPDATE([MID]) OR UPDATE([AD]) OR UPDATE([SOYAD]) OR UPDATE([ADI]))
        RETURN
    INSERT INTO [dbo].[MISAFIRKELIMEKUYRUK] ([MID])
        SELECT C.[MID] FROM (SELECT [MID] FROM inserted UNION SELECT [MID] FROM deleted) C
        WHERE NOT EXISTS (SELECT 1 FROM [dbo].[MISAFIRKELIMEKUYRUK] Q WHERE Q.[MID] = C.[MID])
END
GO
CREATE TABLE [dbo].[CIN] (
    [KNO] float NOT NULL,
    [KTARIHI] datetime NULL,
    [ACENTA] nvarchar(15) NULL,
    [MUYRUK1] nvarchar(5) NULL,
    [CITARIHI] datetime NULL,
    [GCISAATI] nvarchar(8) NULL,
    [COUTTARIHI] datetime NULL,
    [ODANO] nvarchar(15) NULL,
    [MID1] int NULL,
    [MID2] int NULL,
    [MID3] int NULL,
    [MID4] int NULL,
    [MID5] int NULL,
    CONSTRAINT [PK_CIN] PRIMARY KEY CLUSTERED ([KNO])
)
GO
CREATE INDEX [IX_CIN_MID1] ON [dbo].[CIN] ([MID1])
GO
CREATE INDEX [IX_CIN_MID2] ON [dbo].[CIN] ([MID2])
GO
CREATE INDEX [IX_CIN_MID3] ON [dbo].[CIN] ([MID3])
GO
CREATE INDEX [IX_CIN_MID4] ON [dbo].[CIN] ([MID4])
GO
CREATE INDEX [IX_CIN_MID5] ON [dbo].[CIN] ([MID5])
GO
CREATE INDEX [IX_CIN_ODANO] ON [dbo].[CIN] ([ODANO])
GO
CREATE TABLE [dbo].[COUT] (
    [KNO] float NOT NULL,
    [KTARIHI] datetime NULL,
    [ACENTA] nvarchar(15) NULL,
    [MUYRUK1] nvarchar(5) NULL,
    [CITARIHI] datetime NULL,
    [GCISAATI] nvarchar(8) NULL,
    [COUTTARIHI] datetime NULL,
    [ODANO] nvarchar(15) NULL,
    [MID1] int NULL,
    [MID2] int NULL,
    [MID3] int NULL,
    [MID4] int NULL,
    [MID5] int NULL,
    CONSTRAINT [PK_COUT] PRIMARY KEY CLUSTERED ([KNO])
)
GO
CREATE INDEX [IX_COUT_MID1] ON [dbo].[COUT] ([MID1])
GO
CREATE INDEX [IX_COUT_MID2] ON [dbo].[COUT] ([MID2])
GO
CREATE INDEX [IX_COUT_MID3] ON [dbo].[COUT] ([MID3])
GO
CREATE TABLE [dbo].[RES] (
    [KNO] float NOT NULL,
    [DURUM] nvarchar(1) NULL,
    [MID1] int NULL,
    [MADI1] nvarchar(50) NULL,
    [MUYRUK1] nvarchar(5) NULL,
    [ODANO] nvarchar(15) NULL,
    [CITARIHI] datetime NULL,
    [COUTTARIHI] datetime NULL,
    [ACENTAID] int NULL,
    CONSTRAINT [PK_RES] PRIMARY KEY CLUSTERED ([KNO])
)
GO
CREATE INDEX [IX_RES_MID1] ON [dbo].[RES] ([MID1])
GO
CREATE TABLE [dbo].[REZKISI] (
    [REZKISIID] int IDENTITY(1,1) NOT NULL,
    [KNO] float NULL,
    [MID] int NULL,
    CONSTRAINT [PK_REZKISI] PRIMARY KEY CLUSTERED ([REZKISIID])
)
GO
CREATE INDEX [IX_REZKISI_MID] ON [dbo].[REZKISI] ([MID])
GO
CREATE INDEX [IX_REZKISI_KNO] ON [dbo].[REZKISI] ([KNO])
GO
CREATE TABLE [dbo].[MISISTEK] (
    [MISISTEKID] int NOT NULL,
    [MID] int NULL,
    [TARIH] datetime NULL,
    [ODANO] nvarchar(15) NULL,
    [ISTEK] nvarchar(100) NULL,
    [YAPILDI] bit NULL,
    CONSTRAINT [PK_MISISTEK] PRIMARY KEY CLUSTERED ([MISISTEKID])
)
GO
CREATE INDEX [IX_MISISTEK_MID] ON [dbo].[MISISTEK] ([MID])
GO
CREATE TABLE [dbo].[REHBER] (
    [COUNTER] int IDENTITY(1,1) NOT NULL,
    [ADISOYADI] nvarchar(50) NULL,
    [DYERI] nvarchar(15) NULL,
    [BABAADI] nvarchar(15) NULL,
    [DTARIHI] datetime NULL,
    [CINSIYETI] nvarchar(5) NULL,
    [YAZISMA] nvarchar(5) NULL,
    [NOT] nvarchar(1500) NULL,
    [FIRMA] nvarchar(100) NULL,
    [ISADRES] nvarchar(55) NULL,
    [ISADRES2] nvarchar(40) NULL,
    [ISADRES3] nvarchar(20) NULL,
    [ISPKODU] nvarchar(7) NULL,
    [VD] nvarchar(25) NULL,
    [VDNO] nvarchar(15) NULL,
    [EMAIL] nvarchar(50) NULL,
    [ISTEL] nvarchar(20) NULL,
    [ISTEL2] nvarchar(14) NULL,
    [ISTEL3] nvarchar(14) NULL,
    [ISFAXNO] nvarchar(14) NULL,
    [CEPTEL] nvarchar(14) NULL,
    [EVADRES] nvarchar(40) NULL,
    [EVADRES2] nvarchar(40) NULL,
    [EVADRES3] nvarchar(20) NULL,
    [EVPKODU] nvarchar(7) NULL,
    [EVTEL] nvarchar(14) NULL,
    [EVFAX] nvarchar(14) NULL,
    [GRUBU] nvarchar(10) NULL,
    [GOREVI] nvarchar(15) NULL,
    [ARACTEL] nvarchar(14) NULL,
    [NOTLAR] nvarchar(255) NULL,
    [WEB] nvarchar(100) NULL,
    [OzelKod1] nvarchar(15) NULL,
    [OzelKod2] nvarchar(15) NULL,
    CONSTRAINT [PK_REHBER] PRIMARY KEY CLUSTERED ([COUNTER])
)
GO
CREATE INDEX [IX_REHBER_ADISOYADI] ON [dbo].[REHBER] ([ADISOYADI])
GO
CREATE TABLE [dbo].[BILDIRIM] (
    [BILDIRIMID] int NOT NULL,
    [TARIH] datetime NULL,
    [DOSYA] nvarchar(255) NULL,
    [OZET] nvarchar(32) NULL,
    [KISISAYI] int NULL,
    [UYARISAYI] int NULL,
    [KULLANICI] nvarchar(20) NULL,
    [KAYITZAMANI] datetime NULL,
    [GONDERIM] datetime NULL,
    CONSTRAINT [PK_BILDIRIM] PRIMARY KEY CLUSTERED ([BILDIRIMID])
)
GO
CREATE TABLE [dbo].[BILDIRIMKISI] (
    [BILDIRIMKISIID] int NOT NULL,
    [BILDIRIMID] int NULL,
    [MID] int NULL,
    [ODANO] nvarchar(15) NULL,
    [GELIS] datetime NULL,
    CONSTRAINT [PK_BILDIRIMKISI] PRIMARY KEY CLUSTERED ([BILDIRIMKISIID])
)
GO
CREATE INDEX [IX_BILDIRIMKISI_BILDIRIMID] ON [dbo].[BILDIRIMKISI] ([BILDIRIMID])
GO
CREATE INDEX [IX_BILDIRIMKISI_MID] ON [dbo].[BILDIRIMKISI] ([MID])
GO
