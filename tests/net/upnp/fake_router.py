#!/usr/bin/env python3
"""A small fake home router for the port-forwarding test: it answers SSDP
searches, serves its device description, and takes the WANIPConnection
requests GetStatusInfo, GetExternalIPAddress, AddPortMapping and
DeletePortMapping, writing each request as a line of JSON to the log. It runs
inside the test's own network namespace only.

  fake_router.py ADDRESS LOG [ok|refuse|permanent-only]
"""

import http.server
import json
import re
import socket
import struct
import sys
import threading

ADDRESS, LOG, MODE = sys.argv[1], sys.argv[2], (sys.argv[3] if len(sys.argv) > 3 else "ok")
HTTP_PORT = 5431
EXTERNAL = "203.0.113.7"  # a documentation address: nothing is ever sent to it
SERVICE = "urn:schemas-upnp-org:service:WANIPConnection:1"
DEVICE = "urn:schemas-upnp-org:device:InternetGatewayDevice:1"
log_lock = threading.Lock()


def log(entry):
    with log_lock, open(LOG, "a") as f:
        f.write(json.dumps(entry) + "\n")


DESCRIPTION = f"""<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>{DEVICE}</deviceType><friendlyName>Fake router</friendlyName>
<UDN>uuid:fake-router-1</UDN>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><UDN>uuid:fake-router-2</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>
<controlURL>/ctl/CmnIfCfg</controlURL><eventSubURL>/evt/CmnIfCfg</eventSubURL><SCPDURL>/WANCfg.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><UDN>uuid:fake-router-3</UDN>
<serviceList><service>
<serviceType>{SERVICE}</serviceType>
<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL><SCPDURL>/WANIPCn.xml</SCPDURL>
</service></serviceList>
</device></deviceList>
</device></deviceList>
</device>
</root>
"""


def soap(action, body):
    return (f'<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            f's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
            f'<u:{action}Response xmlns:u="{SERVICE}">{body}</u:{action}Response>'
            f'</s:Body></s:Envelope>')


def fault(code, text):
    return ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body><s:Fault>'
            '<faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>'
            '<UPnPError xmlns="urn:schemas-upnp-org:control-1-0">'
            f'<errorCode>{code}</errorCode><errorDescription>{text}</errorDescription>'
            '</UPnPError></detail></s:Fault></s:Body></s:Envelope>')


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def reply(self, status, text):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", 'text/xml; charset="utf-8"')
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def do_GET(self):
        if self.path == "/rootDesc.xml":
            self.reply(200, DESCRIPTION)
        else:
            self.reply(404, "")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode(errors="replace")
        action = self.headers.get("SOAPAction", "").strip('"').split("#")[-1]
        args = dict(re.findall(r"<(New\w+)>([^<]*)</New\w+>", body))
        log({"action": action, **args})
        if action == "GetStatusInfo":
            self.reply(200, soap(action, "<NewConnectionStatus>Connected</NewConnectionStatus>"
                                 "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError>"
                                 "<NewUptime>1000</NewUptime>"))
        elif action == "GetExternalIPAddress":
            self.reply(200, soap(action, f"<NewExternalIPAddress>{EXTERNAL}</NewExternalIPAddress>"))
        elif action == "AddPortMapping":
            if MODE == "refuse":
                self.reply(500, fault(718, "ConflictInMappingEntry"))
            elif MODE == "permanent-only" and args.get("NewLeaseDuration", "0") != "0":
                self.reply(500, fault(725, "OnlyPermanentLeasesSupported"))
            else:
                self.reply(200, soap(action, ""))
        elif action == "DeletePortMapping":
            self.reply(200, soap(action, ""))
        else:
            self.reply(500, fault(401, "Invalid Action"))

    def log_message(self, *args):
        pass


def ssdp():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", 1900))
    group = socket.inet_aton("239.255.255.250") + socket.inet_aton(ADDRESS)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, group)
    while True:
        data, sender = s.recvfrom(2048)
        text = data.decode(errors="replace")
        if not text.startswith("M-SEARCH"):
            continue
        st = re.search(r"(?im)^ST:\s*(\S+)", text)
        st = st.group(1) if st else "ssdp:all"
        log({"action": "M-SEARCH", "ST": st})
        answer = ("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\n"
                  f"ST: {st}\r\nUSN: uuid:fake-router-1::{st}\r\nEXT:\r\n"
                  "SERVER: Linux UPnP/1.1 FakeRouter/1.0\r\n"
                  f"LOCATION: http://{ADDRESS}:{HTTP_PORT}/rootDesc.xml\r\n\r\n")
        s.sendto(answer.encode(), sender)


def main():
    server = http.server.ThreadingHTTPServer((ADDRESS, HTTP_PORT), Handler)
    threading.Thread(target=ssdp, daemon=True).start()
    log({"action": "ready"})
    server.serve_forever()


if __name__ == "__main__":
    main()
