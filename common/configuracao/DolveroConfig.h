#pragma once

#include "common/configuracao/ConnectionSettings.h"
#include "common/configuracao/IniFile.h"

#include <QDate>
#include <QString>

namespace dolvero {

// Section "Dolvero" of dolvero.ini: typed access to the connection, device and
// option keys with their defaults, and plain typed access to any other key of
// the section. Every call reads or writes the file on disk at once, except on a
// snapshot().
class DolveroConfig
{
public:
    static const QString Section;

    // The program whose default applies where the two programs differ.
    enum class Program { BackOffice, PointOfSale };

    // dolvero.ini in programFolder().
    DolveroConfig();
    // dolvero.ini in the given folder, which also stands for the program folder
    // in the default of Caminho.
    explicit DolveroConfig(const QString &folder);

    const IniFile &file() const { return ini_; }

    // A read-only copy of the file as it is now (see IniFile::snapshot): any
    // number of keys read from it cost one reading of the file, and its setters
    // raise IniFileError.
    DolveroConfig snapshot() const;

    // Connection keys; never written by the programs.
    QString protocolo() const;
    QString servidor() const;
    QString porta() const;
    QString caminho() const;
    QString servidorFTP() const;
    bool ping() const;
    int timeoutPing() const;
    // Folder on the server for the server backup; by default Caminho (read with
    // an empty default) with a trailing "/", followed by "SERVIDORFTP".
    QString caminhoFTP() const;
    // Protocolo, Servidor, Porta, Caminho, ServidorFTP, Ping and TimeoutPing
    // from one reading of the file.
    ConnectionSettings connectionSettings() const;

    // Device and option keys.
    bool imprimeMatricial() const;
    void setImprimeMatricial(bool value);
    QString portaMatricial() const;
    void setPortaMatricial(const QString &value);
    bool leitorSerial() const;
    void setLeitorSerial(bool value);
    QString portaLeitorSerial(Program program) const;
    void setPortaLeitorSerial(const QString &value);
    bool ocultaSubtotal() const;
    int centroCusto() const;
    bool lancManual() const;
    bool imprimeComprovante() const;
    void setImprimeComprovante(bool value);
    QString portaECF() const;
    void setPortaECF(const QString &value);
    int velocidadePortaECF() const;
    void setVelocidadePortaECF(int value);
    int timeoutECF() const;
    void setTimeoutECF(int value);
    int tipoGaveta() const;
    void setTipoGaveta(int value);
    QString portaGaveta() const;
    void setPortaGaveta(const QString &value);
    bool gavetaSinalInvertido() const;
    void setGavetaSinalInvertido(bool value);
    bool mostrarMensagemPoucoPapel() const;
    void setMostrarMensagemPoucoPapel(bool value);

    // Any key of the section.
    QString readString(const QString &key, const QString &defaultValue) const { return ini_.readString(Section, key, defaultValue); }
    void writeString(const QString &key, const QString &value) { ini_.writeString(Section, key, value); }
    bool readBool(const QString &key, bool defaultValue) const { return ini_.readBool(Section, key, defaultValue); }
    void writeBool(const QString &key, bool value) { ini_.writeBool(Section, key, value); }
    int readInteger(const QString &key, int defaultValue) const { return ini_.readInteger(Section, key, defaultValue); }
    void writeInteger(const QString &key, int value) { ini_.writeInteger(Section, key, value); }
    Money readMoney(const QString &key, Money defaultValue) const { return ini_.readMoney(Section, key, defaultValue); }
    void writeMoney(const QString &key, Money value) { ini_.writeMoney(Section, key, value); }
    Quantity readQuantity(const QString &key, Quantity defaultValue) const { return ini_.readQuantity(Section, key, defaultValue); }
    QDate readDate(const QString &key, const QDate &defaultValue) const { return ini_.readDate(Section, key, defaultValue); }
    void writeDate(const QString &key, const QDate &value) { ini_.writeDate(Section, key, value); }
    bool valueExists(const QString &key) const { return ini_.valueExists(Section, key); }
    void deleteKey(const QString &key) { ini_.deleteKey(Section, key); }

private:
    DolveroConfig(QString folder, IniFile ini);

    QString folder_;
    IniFile ini_;
};

} // namespace dolvero
