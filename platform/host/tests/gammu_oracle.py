#!/usr/bin/env python3
"""Gammu (Debian's python3-gammu) as a black box for the phone's GSM texts.

  gammu_oracle.py deliver DCS UDL UD_HEX   our packed text in an SMS-DELIVER PDU, as gammu reads
                                           it: the text's UTF-16LE code units in hexadecimal
  gammu_oracle.py submit gsm7|ucs2 HEX     gammu's SMS-SUBMIT PDU of a text (its UTF-8 given in
                                           hexadecimal): "DCS UDL UD_HEX"
"""
import sys

import gammu


def deliver(dcs, udl, ud):
    # No service centre; first octet: SMS-DELIVER, no more messages; sender 123; a fixed time.
    pdu = bytes([0x04, 0x03, 0x81, 0x21, 0xF3, 0x00, dcs]) + bytes.fromhex('90605121000000')
    pdu += bytes([udl]) + ud
    # UTF-16 with lone surrogates kept: what gammu reads past a text with escapes is whatever
    # its buffer held, and may be no valid Unicode.
    return gammu.DecodePDU(pdu, SMSC=False)['Text'].encode('utf-16-le', 'surrogatepass').hex()


def submit(coding, text):
    sms = {'Number': '123', 'Text': text, 'SMSC': {'Location': 0, 'Number': '+1'}, 'Type': 'Submit',
           'Folder': 1, 'Location': 0, 'State': 'UnSent', 'InboxFolder': 0,
           'Coding': 'Unicode_No_Compression' if coding == 'ucs2' else 'Default_No_Compression'}
    pdu = gammu.EncodePDU(sms)
    at = 1 + pdu[0]              # past the service centre
    first = pdu[at]
    at += 2                      # first octet, message reference
    at += 2 + (pdu[at] + 1) // 2  # destination: digit count, type, digits
    at += 1                      # protocol identifier
    dcs = pdu[at]
    at += 1
    vpf = (first >> 3) & 3
    at += {0: 0, 2: 1}.get(vpf, 7)
    udl = pdu[at]
    return '%d %d %s' % (dcs, udl, pdu[at + 1:].hex())


if __name__ == '__main__':
    if sys.argv[1] == 'deliver':
        print(deliver(int(sys.argv[2]), int(sys.argv[3]), bytes.fromhex(sys.argv[4])))
    else:
        print(submit(sys.argv[2], bytes.fromhex(sys.argv[3]).decode('utf-8')))
