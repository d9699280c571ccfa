#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace dolvero::pos {

// A bar-code reader on a serial port. Each code it reads ends with a carriage
// return; a line feed that the reader sends after the carriage return is
// dropped from the front of the next code. Every code read (blank ones are
// not codes) is handed over by leCodigo.
class LeitorCodigoBarras : public QObject
{
    Q_OBJECT

public:
    explicit LeitorCodigoBarras(QObject *parent = nullptr);
    ~LeitorCodigoBarras() override;

    // The port as dolvero.ini names it: "COM2" is /dev/ttyS1 (see RawPort),
    // any other value the path of the device.
    const QString &porta() const { return porta_; }
    void setPorta(const QString &porta);

    // Opens the port (9600 bauds, 8 bits, no parity, 1 stop bit). Raises
    // std::runtime_error with the port's reason when it cannot be opened.
    void ativa();
    // Closes the port; what was read of an unfinished code is dropped.
    void desativa() noexcept;
    bool ativo() const { return serial_.isOpen(); }

    // The device path of a port name.
    static QString dispositivo(const QString &porta);

signals:
    void leCodigo(const QString &codigo);

private:
    void chegaram();

    QString porta_;
    QSerialPort serial_;
    QByteArray recebidos_;
};

} // namespace dolvero::pos
