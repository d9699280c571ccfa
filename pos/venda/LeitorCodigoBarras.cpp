/*
 * Turns the byte stream of a serial bar-code reader into whole codes. Bytes gather in one buffer
 * as the port reports them, and each carriage return cuts off a code that is emitted as a signal.
 */
#include "pos/venda/LeitorCodigoBarras.h"

#include "common/impressora/RawPort.h"

#include <stdexcept>

namespace dolvero::pos {

LeitorCodigoBarras::LeitorCodigoBarras(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("LCB"));
    connect(&serial_, &QSerialPort::readyRead, this, &LeitorCodigoBarras::chegaram);
}

LeitorCodigoBarras::~LeitorCodigoBarras()
{
    desativa();
}

void LeitorCodigoBarras::setPorta(const QString &porta)
{
    porta_ = porta;
}

QString LeitorCodigoBarras::dispositivo(const QString &porta)
{
    return RawPort::pathFor(porta.trimmed());
}

void LeitorCodigoBarras::ativa()
{
    // Reopening starts from a closed port and an empty buffer, so half a code from the earlier
    // session cannot join the next one.
    desativa();
    serial_.setPortName(dispositivo(porta_));
    serial_.setBaudRate(QSerialPort::Baud9600);
    serial_.setDataBits(QSerialPort::Data8);
    serial_.setParity(QSerialPort::NoParity);
    serial_.setStopBits(QSerialPort::OneStop);
    serial_.setFlowControl(QSerialPort::NoFlowControl);
    if (!serial_.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Leitor de código de barras em %1: %2")
                                     .arg(porta_, serial_.errorString())
                                     .toStdString());
}

void LeitorCodigoBarras::desativa() noexcept
{
    if (serial_.isOpen())
        serial_.close();
    recebidos_.clear();
}

void LeitorCodigoBarras::chegaram()
{
    recebidos_ += serial_.readAll();
    // One arrival may hold several codes or part of one. With "123\r\n45", 123 is emitted and
    // "\n45" waits for its carriage return. The code leaves the buffer before the signal, so a
    // slot may call desativa.
    for (qsizetype fim = recebidos_.indexOf('\r'); fim >= 0; fim = recebidos_.indexOf('\r')) {
        QByteArray codigo = recebidos_.left(fim);
        recebidos_.remove(0, fim + 1);
        if (codigo.startsWith('\n'))
            codigo.remove(0, 1);
        const QString texto = QString::fromLatin1(codigo).trimmed();
        if (!texto.isEmpty())
            emit leCodigo(texto);
    }
}

} // namespace dolvero::pos
